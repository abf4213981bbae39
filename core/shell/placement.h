// Where a remembered dialog appears and when its placement is written back. The window only
// reads and moves its own rectangle; every decision is made here. The section of a dialog is
// DialogSection of its caption (core/lists/list_common.h).
#pragma once

#include <string>
#include <string_view>

#include "core/platform/dpi_scale.h"
#include "core/platform/rect.h"

namespace tarvo {

class IProfile;

// Placements are kept in pixels of the window's DPI when they were written, with that DPI beside
// them ("DPI"); one without it was written at 96 DPI. This is that DPI of a section.
int StoredPlacementDpi(const IProfile& profile, std::string_view section);

// The rectangle a dialog opens with at `dpi`, in its parent's client coordinates: the stored
// position and, for a dialog with a sizing border, the stored size, both scaled from the DPI they
// were stored at; what is not stored comes from the template's rectangle.
Rect InitialDialogRect(const IProfile& profile, std::string_view section, const Rect& fromTemplate,
                       bool sizable, int dpi = kBaseDpi);

// Moves r (screen coordinates) so that it lies on a screen of the given size: first the right
// and bottom edges are pulled in, then the left and top edges pushed to 0, so a dialog larger
// than the screen ends at the top-left corner.
Rect BringOntoScreen(Rect r, int screenWidth, int screenHeight);

// Writes the closing rectangle (parent client coordinates) when it differs from the one the
// dialog opened with; returns whether anything was written. Closing a dialog that was neither
// moved nor resized leaves the stored keys as they were.
bool SaveDialogRect(IProfile& profile, std::string_view section, const Rect& initial,
                    const Rect& closing, bool sizable, int dpi = kBaseDpi);

// Everything the dialog needs at opening.
struct DialogPlacement {
  Rect initial;  // parent client coordinates, compared at closing
  Rect screen;   // where to move the window, on the screen
};

// parentOrigin is the screen position of the parent's client area (0, 0 without a parent).
DialogPlacement PlaceDialog(const IProfile& profile, std::string_view section,
                            const Rect& fromTemplate, bool sizable, int parentOriginX,
                            int parentOriginY, int screenWidth, int screenHeight,
                            int dpi = kBaseDpi);

// The main window's normal rectangle (screen coordinates), kept in the section "Window": the
// stored position and size, each missing value taken from `current` (which is at `dpi`). It is
// restored as stored, without checking it against the screen; only a size stored at another DPI
// is scaled, and a placement of an older program, which saw the screen at 96 DPI, entirely.
Rect StoredWindowRect(const IProfile& profile, const Rect& current, int dpi = kBaseDpi);
void SaveWindowRect(IProfile& profile, const Rect& normal, int dpi = kBaseDpi);

}  // namespace tarvo
