; The installer for Windows: the game in Program Files, a Start-menu entry that keeps the records
; in %APPDATA%\LAPO, an entry in "Apps" with the game's icon, and an uninstaller that leaves the
; records where they are. makensis -DVERSION=... -DSTAGE=folder -DOUTFILE=file lapo.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LAPO"
Name "LAPO"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\LAPO"
Icon "${STAGE}\lapo.ico"
UninstallIcon "${STAGE}\lapo.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "LAPO"
VIAddVersionKey "FileDescription" "LAPO installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT licence"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "LAPO"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\lapo.exe"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}\licences\*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\LAPO.lnk" "$INSTDIR\lapo.exe" "--user-records" "$INSTDIR\lapo.exe" 0
  WriteRegStr HKLM "${KEY}" "DisplayName" "LAPO"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "Publisher" "The LAPO developers"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$\"$INSTDIR\lapo.exe$\",0"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; The records (%APPDATA%\LAPO, or lapo.dat wherever the game was started) are the player's: they
; stay.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\LAPO.lnk"
  Delete "$INSTDIR\lapo.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\licences\*.txt"
  RMDir "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
