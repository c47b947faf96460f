/*
 * Turns a prefixed request into PlayWave() calls. speakerSteps() reads the prefix, splits the rest
 * into words where needed and maps each name to its recording; serveSpeakerRequest() then plays
 * the steps in order under the busy caption.
 */
#include "sentence_speaker.h"

#include "platform/runtime_error.h"

#include <QStringList>

namespace kld::players {

namespace {

constexpr qsizetype kPrefixLength = 5;

// The words of a "Word_" or "Gram_" request: split at every blank, dropped characters left out.
QStringList splitWords(const QString &rest, const QString &dropped)
{
    QStringList words;
    QString word;
    // The added blank flushes the last word. Two blanks in a row yield an empty word between them,
    // and an empty rest yields a single empty word.
    for (const QChar c : rest + QLatin1Char(' ')) {
        if (c == QLatin1Char(' ')) {
            words << word;
            word.clear();
        } else if (!dropped.contains(c)) {
            word += c;
        }
    }
    return words;
}

} // namespace

QString speakerRecordingName(const QString &name, const SpeakerLanguage &language)
{
    if (!language.mapsSpanishNames)
        return name;
    // Lower case serves the comparison only; a name that is not mapped is returned in its own
    // spelling.
    const QString lower = name.toLower();
    if (lower == QStringLiteral("con") || lower == QStringLiteral("¿con")
        || lower == QStringLiteral("¡con"))
        return QStringLiteral("conn");
    if (lower == QStringLiteral("y"))
        return QStringLiteral("i");
    return name;
}

std::vector<SpeakerStep> speakerSteps(const QString &request, const SpeakerLanguage &language)
{
    if (request.size() < kPrefixLength)
        return {};
    const QString prefix = request.left(kPrefixLength);
    const QString rest = request.mid(kPrefixLength);
    const auto recording = [&language](const QString &name) {
        return speakerRecordingName(name, language);
    };

    // The rest stays whole here: it is not split at blanks, and no characters are dropped from it.
    if (prefix == QStringLiteral("Sent_") || prefix == QStringLiteral("Sing_"))
        return {{recording(rest), QString::fromLatin1(kPause75)}};

    const bool wordByWord = prefix == QStringLiteral("Word_");
    if (!wordByWord && prefix != QStringLiteral("Gram_"))
        return {};
    std::vector<SpeakerStep> steps;
    for (const QString &word : splitWords(rest, language.droppedCharacters))
        steps.push_back({recording(word), wordByWord ? QString::fromLatin1(kPause10) : QString()});
    return steps;
}

void serveSpeakerRequest(const QString &request, const SpeakerLanguage &language)
{
    const PlayerWindow window(QString::fromLatin1(kSpeakerCaption));
    PlayerSystem system({MissingRecording::LogThenReminder, language.missingLogFile, {}});
    for (const SpeakerStep &step : speakerSteps(request, language)) {
        // The try stands inside the loop so that an error costs one step only. A missing word
        // normally plays the reminder and then its pause; if the reminder is missing too, the
        // exception skips that step's pause as well.
        try {
            system.PlayWave(step.name, step.next);
        } catch (const platform::RuntimeError &) {
            // One missing word does not stop the rest of the sentence.
        }
    }
}

} // namespace kld::players
