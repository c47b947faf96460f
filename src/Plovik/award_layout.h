#pragma once
// Where things lie on the award: the form's controls and the rooms its background picture leaves
// for them. The form (yeehaa.cpp) places its controls here and the picture maker
// (tools/content/kld_picture) draws the background around the same rooms, at twice this size.
// Pixels of the form, 15 twips each.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace kld::award::layout {

inline constexpr QSize kFormTwips{15375, 11535};
inline constexpr QSize kForm{1025, 769};

// Lab1(0) to Lab1(4), on an arc across the top: left edges 840, 3,360, 6,360, 9,480, 12,480 twips,
// tops 2,040, 660, 240, 660, 2,040 twips.
inline constexpr int kOrnamentSize = 144;
inline constexpr std::array<QPoint, 5> kOrnaments{
    {QPoint(56, 136), QPoint(224, 44), QPoint(424, 16), QPoint(632, 44), QPoint(832, 136)}};

// The picture's own words above and between the labels.
inline constexpr QRect kTitle{262, 186, 500, 72};
inline constexpr QRect kSubtitle{262, 256, 500, 26};
inline constexpr QRect kPresentedTo{262, 286, 500, 24};
inline constexpr QRect kInRecognition{262, 402, 500, 22};

// The labels: the learner's name (7,380 twips wide, centred), the award text, the course name and
// the date, each over its rule with its caption below.
inline constexpr QRect kStudent{266, 312, 492, 84};
inline constexpr int kStudentRule = 396;
inline constexpr QRect kAwardText{372, 426, 280, 96};
inline constexpr QRect kCourse{92, 592, 330, 46};
inline constexpr QRect kDate{602, 592, 330, 46};
inline constexpr int kSignatureRule = 640;
inline constexpr int kSignatureCaption = 646; // top of the small captions under the rules

// The seal with its ribbons, between the course name and the date.
inline constexpr QPoint kSealCentre{512, 616};
inline constexpr int kSealRadius = 56;

// The label buttons, bottom right: "Print" left of "Done".
inline constexpr QRect kPrintButton{820, 676, 60, 24};
inline constexpr QRect kDoneButton{890, 676, 60, 24};

} // namespace kld::award::layout
