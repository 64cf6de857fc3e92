#pragma once
#include <CEGUI/String.h>
#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

namespace CEGUI {
class Font;
}

// Base of the menu screens and in-race texts: screens are laid out in pixels
// of a 1024 x 768 layout.
class GuiHelper {
public:
    virtual ~GuiHelper() = default;

    // Scales x / width and y / height (0 for a zero divisor), no offsets.
    static CEGUI::UVector2 toRelative(float x, float y, float width, float height);
    // "mm:ss:hh" (minutes, seconds, hundredths to the nearest), or "--:--:--" for no time.
    static void formatTime(float seconds, CEGUI::String& out);
    // The time as formatTime shows it, to the nearest hundredth.
    static float shownTime(float seconds);
    // A total of shown times with one more time added as shown, so that a
    // total always reads as the sum of the times shown with it.
    static float addShownTime(float total, float seconds);
    // A text from a player, a file or the network as a window shows it letter
    // for letter; unescaped, a window reads '[' as a tag and a backslash as an escape.
    static CEGUI::String escapeMarkup(const CEGUI::String& text);
    // The text, or as much of its start as fits `width` pixels of `font` with an ellipsis after it.
    static CEGUI::String fitted(const CEGUI::String& text, const CEGUI::Font& font, float width);
};
