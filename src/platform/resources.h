#pragma once
// Named resources of a program: its recordings and pictures, found by name.
//
// Each program carries its content in a resource bundle (a binary Qt resource file, built from the
// program's content list by kld_add_content(), cmake/KldContent.cmake) that lies beside the
// program as "<program>.rcc" (KLD.rcc beside KLD.lge, see resourceBundleCandidates()). The bundle is
// opened and its index of names read the first time a resource is asked for; a resource's bytes are
// read from the file when it is asked for, so start-up reads nothing it does not use and the bundle
// does not count in the program's memory. The environment variable KLD_RESOURCE_BUNDLE names
// another bundle (tests), and useResourceBundle() picks one explicitly.
//
// Names are stored in upper case and found without regard to case, Unicode included, after NFC
// normalisation: "pretérito" finds PRETÉRITO, "$enterpassword" finds $ENTERPASSWORD, "'12'" finds
// '12'. Inside the bundle each name lies under an encoded key (resourceKey()), so names with "$",
// "'", accents or any other character map to safe resource paths.
//
// Qt Core only: players link this with SDL2 and nothing else.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace kld::platform {

inline constexpr const char *kResourceBundleVariable = "KLD_RESOURCE_BUNDLE";

// The form a name is stored in: NFC-normalised and upper-cased (full Unicode case mapping).
QString canonicalResourceName(const QString &name);
// The key the canonical form of name is stored under: its UTF-8 bytes, with every byte other than
// A-Z, 0-9, "_" and "-" written as "%" and two upper-case hex digits. decodeResourceKey() reverses it.
QString resourceKey(const QString &name);
QString decodeResourceKey(const QString &key);

// Where a program's bundle may lie, in the order they are tried: "<program>.rcc", then, for a
// program file with an extension, the same without it ("SRC/KLD.lge" -> "SRC/KLD.lge.rcc",
// "SRC/KLD.rcc"). kld_add_content() names the bundle after the target's OUTPUT_NAME (or name).
QStringList resourceBundleCandidates(const QString &programPath);
// The bundle the program uses when none was chosen: $KLD_RESOURCE_BUNDLE, else the first of the
// running program's candidates that exists (the first one when none does).
QString defaultResourceBundlePath();
// Opens the bundle at path and uses it from now on, in place of any bundle used before. False (and
// no bundle in use) when the file is missing or is not a resource bundle.
bool useResourceBundle(const QString &path);
// The bundle in use (opening the default one when none is yet); empty when there is none.
QString resourceBundlePath();

// A sentence saying that the program's bundle is missing or damaged when no bundle is in use (every
// resource is then missing); empty otherwise.
QString resourceBundleProblem();
bool hasResource(const QString &name);
// The bytes of the named resource exactly as stored. A name that is not among the resources
// raises RuntimeError(err::ResourceNotFound), run-time error 326.
QByteArray loadResource(const QString &name);

// Every name among the resources, in canonical form, sorted.
QStringList resourceNames();
// The names of asked that are not among the resources, as asked, in order. The content check of a
// program (kld_add_content_check()) fails when this is not empty for the names its code asks for.
QStringList missingResources(const QStringList &asked);

/* The names a program asks for are kept in one header of its folder, as one list that both its
   code and its content check read:

       #define KLD_MYPROGRAM_RESOURCES(NAME) \
           NAME(EnterPassword, "$EnterPassword") \
           NAME(Twelve, "'12'")
       namespace kld::myprogram::res {
       KLD_DEFINE_RESOURCE_NAMES(KLD_MYPROGRAM_RESOURCES)
       // What the content check verifies: the listed names, plus any the code composes.
       inline QStringList askedNames() { return listedNames(); }
       }

   The code then plays res::EnterPassword; the content check calls res::askedNames(). */
#define KLD_RESOURCE_NAME_CONSTANT_(id, text) inline constexpr const char id[] = text;
#define KLD_RESOURCE_NAME_TEXT_(id, text) text,
#define KLD_DEFINE_RESOURCE_NAMES(LIST)                                                            \
    LIST(KLD_RESOURCE_NAME_CONSTANT_)                                                              \
    inline QStringList listedNames()                                                               \
    {                                                                                              \
        return ::kld::platform::resourceNameList({LIST(KLD_RESOURCE_NAME_TEXT_)});                 \
    }

// The names as texts (UTF-8 literals).
QStringList resourceNameList(std::initializer_list<const char *> names);

} // namespace kld::platform
