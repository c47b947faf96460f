#pragma once
// A JPEG picture stretched over a whole label without its decoded pixels being kept.
//
// A form's background is the largest picture a form shows: 1008x680 pixels take 2.7 MiB decoded,
// against some 40 KiB as a JPEG file. A streamed picture keeps the file's bytes only; each paint
// decodes the rows it shows, a band of rows at a time, straight onto the screen. A paint of a small
// area (a label's text changed over the background) decodes only its rows.
//
// Only sequential JPEGs in colour or grey are streamed: a progressive one must be decoded whole
// before its first row is known, and CMYK needs a conversion the decoder does not make. A label of
// a class of its own may paint itself, and a label with a frame draws it: both are left alone too.
// For all these the caller loads the picture the usual way.
#include <QByteArray>
#include <QSize>

class QLabel;

namespace kld::platform {

// The size of the picture when `bytes` hold a JPEG picture that can be streamed; empty otherwise.
QSize streamableJpegSize(const QByteArray &bytes);

// Shows the picture over the label's contents, stretched to them, in place of any picture or
// text it showed. False, and the label left as it was, when the picture cannot be streamed there.
bool showStreamedPicture(QLabel *label, const QByteArray &bytes);

// Takes a streamed picture off the label; nothing when it shows none.
void removeStreamedPicture(QLabel *label);

bool hasStreamedPicture(const QLabel *label);

} // namespace kld::platform
