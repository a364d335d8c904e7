#pragma once
// A recording renderer of 800 x 600 whose fonts are one shared FakeFont, for
// screens and widgets that need text to exist; what is drawn is kept as
// RecordingGraphics keeps it.

#include "core/RefPtr.h"
#include "tests/support/FakeFont.h"
#include "tests/support/RecordingGraphics.h"

class FontGraphics : public RecordingGraphics {
public:
    FontGraphics() : RecordingGraphics(800, 600) {}
    // A new reference to the shared font, whatever the name and size.
    Font* getFont(const String&, int) override {
        m_font->addRef();
        return m_font.get();
    }

private:
    RefPtr<Font> m_font = RefPtr<Font>::adopt(new FakeFont);
};
