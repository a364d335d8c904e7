#pragma once
// The whole content of the help window: eleven topics, each a title, a few
// paragraphs of text and a few pictures. Positions are logical units relative
// to the top-left corner of the text area, (210, 130) in the 800 x 600
// window; the area's right edge is x = 740, so a line may be 530 units wide
// at most. A paragraph's text breaks into lines at "\n", and each line moves
// the next one down by its own height + 3 (an empty line only by 3).
//
// The table is built once at start-up and never changes; nothing owns it.
// Pictures are package members; a size of 0 x 0 draws one at its own size.

#include <cstdint>

#include "core/Color.h"
#include "core/String.h"
#include "core/Vector3.h"

struct HelpParagraph {
    Vector3 m_position;
    Color m_colour;
    String m_text;
    // Units from one line's top to the next; 0 lets each line follow the
    // height of the one above, as running text does.
    float m_linePitch = 0.0f;
};

struct HelpImage {
    Vector3 m_position;
    float m_width;
    float m_height;
    String m_path;
};

struct HelpTopic {
    String m_title;
    uint32_t m_paragraphCount;
    const HelpParagraph* m_paragraphs;
    uint32_t m_imageCount;
    const HelpImage* m_images;
};

constexpr uint32_t kHelpTopicCount = 11;
// In the order of the topic list; the first is shown when the window opens.
extern const HelpTopic helpTopics[kHelpTopicCount];
