#pragma once
// Where things lie on the diploma: the form's controls and the rooms its picture leaves for them.
// The form (frm_diploma.cpp) places its labels here and the picture maker (tools/content/kld_picture)
// draws the diploma around the same rooms, at twice this size. Pixels of the form, 15 twips each.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kld::diploma::layout {

inline constexpr QSize kFormTwips{15375, 10155};
// FormPic, 15,360 x 10,155 twips: the picture over the whole form.
inline constexpr QRect kFormPic{0, 0, 1024, 677};

// The picture's own words: the title, the line above the name, the two lines below it.
inline constexpr QRect kTitle{212, 74, 600, 96};
inline constexpr QRect kCertifies{212, 182, 600, 30};
inline constexpr QRect kCompleted{112, 348, 800, 30};
inline constexpr QRect kCourse{112, 382, 800, 44};

// The learner's name over its rule; a name may reach beyond the rule, up to the gold border.
inline constexpr QRect kStudent{72, 214, 880, 118};
inline constexpr int kStudentRule = 334;
inline constexpr int kStudentRuleLeft = 156;
inline constexpr int kStudentRuleRight = 868;

// The date (left) and the signature (right), each over its rule with its caption below.
inline constexpr QRect kDate{104, 490, 300, 46};
inline constexpr QRect kSignature{620, 490, 300, 46};
inline constexpr int kSignatureRule = 540;
inline constexpr int kSignatureCaption = 546; // top of the small captions under the rules

// The seal with its ribbons, between the date and the signature.
inline constexpr QPoint kSealCentre{512, 510};
inline constexpr int kSealRadius = 58;

// The label buttons in the lower corners: LabOK(1) (Copy, Print) left, LabOK(0) (Cancel) right.
inline constexpr QRect kLeftButton{68, 586, 132, 34};
inline constexpr QRect kRightButton{824, 586, 132, 34};

} // namespace kld::diploma::layout
