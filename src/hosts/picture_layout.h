// Where the 640 x 400 picture goes in the window: whole-number scales, the letterbox around
// it, and the 4:3 picture of the old monitors, whose pixels were 1.2 times taller than wide.
#pragma once

namespace lapo {

struct WindowSettings {
  int scale = 0;  // 0: the largest whole scale (at most 3) that fits the desktop
  bool fullscreen = false;
  bool aspect = false;   // show 640 x 400 at 4:3, as 640 x 480
  bool verbose = false;  // let the libraries under SDL talk on stderr
  // The window's size out of full screen, as the player left it; 0 x 0: from the scale.
  int width = 0;
  int height = 0;
  bool operator==(const WindowSettings&) const = default;
};

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

inline constexpr int kLargestDefaultScale = 3;
// With --aspect the picture is 640 x 480: every row of the screen is 1.2 rows tall.
inline constexpr int kAspectHeight = 480;

// The size of the picture at scale 1.
int pictureWidth(bool aspect);
int pictureHeight(bool aspect);

// The largest whole scale, 1 to 3, at which the picture fits a desktop of the given size.
int defaultScale(int desktopWidth, int desktopHeight, bool aspect);
// The largest whole scale, 1 to `largest`, at which the picture fits the desktop: an asked-for
// scale too large for the desktop is lowered to it.
int fittingScale(int largest, int desktopWidth, int desktopHeight, bool aspect);

// The picture in an output of the given size: the largest whole-number multiple of it that
// fits, centred, with black bars around. An output smaller than scale 1 gets the largest
// picture of the same shape that fits.
PictureRect pictureRect(int outputWidth, int outputHeight, bool aspect);

// The whole scale of the picture in an output of the given size; 1 for one smaller than that.
int pictureScale(int outputWidth, int outputHeight, bool aspect);

// The picture as it is drawn, in the window's drawable pixels (more of them than the window
// has on a high-density display), told in window coordinates, which the mouse and the input
// method's box use.
PictureRect pictureInWindow(int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight, bool aspect);

// The 4:3 picture cannot be drawn by repeating whole rows: 1.2 rows a row would make every
// fifth row twice as tall as the others. It is drawn in two passes instead: the screen is
// first repeated by whole numbers into an intermediate picture at least as large as the
// target (nearest pixels, every row the same height), which is then smoothly scaled down to
// the target. Each row then covers exactly 1.2 times its width's share of the target, and
// only the one output row where two screen rows meet is a blend of both.
struct Prescale {
  int across = 1;  // each screen pixel repeated this many times in a row ...
  int down = 1;    // ... and each row this many times
};
Prescale prescaleFor(const PictureRect& picture);

}  // namespace lapo
