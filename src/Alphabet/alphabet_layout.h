#pragma once
// Where the alphabet form's parts stand, in the form's units (a pixel, 15 twips). The form places
// its controls by these, and the alphabet charts (drawn at build time by kld_picture) leave the
// same rooms: a dark band at the top for the learner's white name, a calm ring under the strip and
// a light middle for the letter, the word and the picture.
namespace kld::alphabet::layout {

struct Box {
    int left, top, width, height;
};

inline constexpr int kFormWidth = 15135 / 15;
inline constexpr int kFormHeight = 10155 / 15;

// The band across the top that holds the learner's name.
inline constexpr int kTopBand = 40;
inline constexpr Box kUserName{14, 6, 760, 28};

// The strip: A to Z evenly spaced on an ellipse around the middle, A at the top, clockwise; each
// letter's box centred on its point.
inline constexpr double kRingCentreX = 478;
inline constexpr double kRingCentreY = 345;
inline constexpr double kRingRadiusX = 355;
inline constexpr double kRingRadiusY = 250;
inline constexpr int kStripLetterSize = 50;

// CH, LL and Ñ in a column at the right edge, under their heading.
inline constexpr int kExtraLeft = 13410 / 15;
inline constexpr int kExtraTops[3] = {4110 / 15, 4800 / 15, 5520 / 15};
inline constexpr int kExtraWidth = 100;
inline constexpr int kExtraHeight = 46;
inline constexpr Box kConsonantHeadings[2] = {{kExtraLeft - 16, 196, 132, 26}, {kExtraLeft - 16, 222, 132, 26}};

// The middle: the word above the picture, the translation under it. The picture box is square; a
// picture is stretched to fill it.
inline constexpr Box kWord{288, 146, 380, 46};
inline constexpr Box kPicture{378, 198, 200, 200};
inline constexpr Box kTranslation{288, 406, 380, 46};

// The picture buttons: main (bottom left), Close (bottom right), Help (top right).
inline constexpr int kButtonSize = 64;
inline constexpr Box kButtons[3] = {{20, 597, kButtonSize, kButtonSize},
                                    {kFormWidth - 20 - kButtonSize, 597, kButtonSize, kButtonSize},
                                    {kFormWidth - 20 - kButtonSize, 52, kButtonSize, kButtonSize}};

// The one-line instruction at the bottom, between the buttons.
inline constexpr Box kPrompt{100, 630, kFormWidth - 200, 32};

} // namespace kld::alphabet::layout
