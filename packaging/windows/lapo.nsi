; The installer for Windows: the game in Program Files, a Start-menu entry that keeps the records
; in %APPDATA%\LAPO, an entry in "Apps" with the game's icon, and an uninstaller that leaves the
; records where they are. Neither replaces nor removes the files of a running game: each asks
; the player to close it first (silent, each gives up with exit status 2). The finish page offers
; to start the game. makensis -DVERSION=... -DSTAGE=folder -DOUTFILE=file lapo.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LAPO"
Name "LAPO"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\LAPO"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "LAPO"
VIAddVersionKey "FileDescription" "LAPO installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT licence"

!include MUI2.nsh
!define MUI_ICON "${STAGE}\lapo.ico"
!define MUI_UNICON "${STAGE}\lapo.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run LAPO"
!define MUI_FINISHPAGE_RUN_FUNCTION runGame
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; While it runs, the game holds the mutex Global\LAPO-running; a game of another user holds one
; this installer may not open (access denied), which tells as much. A game too old to hold it
; still keeps its lapo.exe from being opened for writing. Either way the player is asked to close
; it; a silent run, with no one to ask, gives up with exit status 2 and touches nothing.
!macro GAME_CLOSED_FUNCTION PREFIX
Function ${PREFIX}awaitGameClosed
  again:
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\LAPO-running") p.r0 ?e'
  Pop $1
  StrCmp $0 0 0 running
  StrCmp $1 5 running
  IfFileExists "$INSTDIR\lapo.exe" 0 closed
  ClearErrors
  FileOpen $2 "$INSTDIR\lapo.exe" a
  IfErrors running
  FileClose $2
  Goto closed
  running:
  System::Call 'kernel32::CloseHandle(p r0)'
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "LAPO is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY again
  DetailPrint "LAPO is running: nothing was changed."
  SetErrorLevel 2
  Abort
  closed:
FunctionEnd
!macroend
!insertmacro GAME_CLOSED_FUNCTION ""
!insertmacro GAME_CLOSED_FUNCTION "un."

; The game as the player, through the Start-menu entry opened by Explorer: started from this
; installer, which runs as an administrator, it would keep the records in the administrator's
; %APPDATA% instead.
Function runGame
  Exec '"$WINDIR\explorer.exe" "$SMPROGRAMS\LAPO.lnk"'
FunctionEnd

Section "LAPO"
  SetShellVarContext all
  Call awaitGameClosed
  SetOutPath "$INSTDIR"
  File "${STAGE}\lapo.exe"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}\licences\*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\LAPO.lnk" "$INSTDIR\lapo.exe" "--user-records" "$INSTDIR\lapo.exe" 0 \
    SW_SHOWNORMAL "" "LAPO, a top-down racing game"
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
  Call un.awaitGameClosed
  Delete "$SMPROGRAMS\LAPO.lnk"
  Delete "$INSTDIR\lapo.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\licences\*.txt"
  RMDir "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
