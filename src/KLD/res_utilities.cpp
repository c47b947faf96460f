/*
 * Serves the request in the shared state: a picture or text goes from the resources to the
 * temporary file, and other requests go to the sound player. RES_Main reads the request once at
 * its start and passes it on as a parameter. Failures are caught, shown and written to a report
 * instead of being raised, so callers judge success by the temporary file.
 */
#include "res_utilities.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "shared_state.h"
#include "system_services.h"

#include <QFile>
#include <QHash>

namespace kld {

using platform::RuntimeError;

namespace {

// Each failure of the same request gets the next number, starting at 0.
QString nextReportPath(const QString &request)
{
    static QHash<QString, int> failures;
    // A new request starts at 0 because the hash inserts that value. The counts live in memory, so
    // numbering restarts with each run and older reports are replaced.
    const int number = failures[request]++;
    return platform::courseFolder() + QStringLiteral("/Problem No %1.txt").arg(number);
}

void reportFailure(const QString &request, const QString &resourceName, const RuntimeError &e)
{
    platform::showSystemMessage(QStringLiteral("%1 %2 at RES_Main on 3-17-22 %3")
                                    .arg(e.number())
                                    .arg(resourceName, e.description()));
    platform::replaceFile(nextReportPath(request), (request + QStringLiteral("At RES_Main error")).toUtf8());
}

void writeTempFile(const QString &request, const QString &name)
{
    QString refused;
    if (!platform::ensureTempFolder(&refused)) {
        // Never written or removed through a folder that is not the course's own.
        reportFailure(request, name, RuntimeError(platform::err::PathFileAccess, refused));
        return;
    }
    // Removed before loading, so that a failed write cannot leave the previous picture for the
    // caller to load as the new one.
    QFile::remove(TempFile());
    QByteArray bytes;
    try {
        bytes = platform::loadResource(name);
    } catch (const RuntimeError &e) {
        // No return here: bytes is still empty, and the write below creates the empty file that
        // callers find.
        reportFailure(request, name, e);
    }
    QString error;
    if (!platform::replaceFile(TempFile(), bytes, &error))
        reportFailure(request, name, RuntimeError(platform::err::PathFileAccess, error));
}

} // namespace

QString TempFile()
{
    return platform::tempFilePath(QStringLiteral("KLD"));
}

void RES_Main()
{
    const QString request = state().ResourceRequest;
    System services;
    QString refused;
    // Not final, since a recording needs no temporary folder and is still played.
    if (!platform::ensureTempFolder(&refused))
        reportFailure(request, {}, RuntimeError(platform::err::PathFileAccess, refused));
    if (request.isEmpty())
        return;
    const QString prefix = request.left(4);
    // The prefix must match exactly: "Pic_Arrow" loads the resource "Arrow", while "pic_Arrow" is
    // passed whole to PlayWave.
    if (request.startsWith(QLatin1Char('$')) || (prefix != QLatin1String("Pic_") && prefix != QLatin1String("Txt_"))) {
        try {
            services.PlayWave(request);
        } catch (const RuntimeError &e) {
            reportFailure(request, {}, e);
        }
        return;
    }
    writeTempFile(request, request.mid(4));
}

} // namespace kld
