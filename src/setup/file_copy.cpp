/*
 * Copies one file for the installer and reports the result as two flags, while putting questions
 * and errors to the user itself. DateiKopieren opens the source, settles what happens to an
 * existing target, copies, and then checks that the target is there. FehlercodeText supplies the
 * wording when the open fails.
 */
#include "setup/file_copy.h"

#include "base/text_utils.h"
#include "i18n/translation.h"

namespace tarvolino {

namespace {

constexpr int kDosWriteProtect = 19;
constexpr int kDosWriteFault = 29;

}  // namespace

std::string FehlercodeText(int dosError)
{
    switch (dosError) {
    case DosFileNotFound:
        return Translate("DateiNichtGefunden");
    case DosPathNotFound:
        return Translate("PfadNichtGefunden");
    case DosAccessDenied:
        return Translate("ZugriffVerweigert");
    case kDosWriteProtect:
        return Translate("Schreibschutzfehler");
    case kDosWriteFault:
        return Translate("FehlerBeimSchreiben");
    case DosReadFault:
        return Translate("FehlerBeimLesen");
    default:
        // The number follows the translated text directly, so any blank between them has to come
        // from the translation.
        return Translate("FehlerNr") + IntToStr(dosError);
    }
}

CopyOutcome DateiKopieren(SetupEnvironment& env, std::string_view name, std::string_view sourceDirectory,
                          std::string_view destinationDirectory, bool overwrite)
{
    CopyOutcome outcome;
    const std::string source = JoinPath(sourceDirectory, name);
    const std::string destination = JoinPath(WithoutTrailingBackslashes(destinationDirectory), name);
    FileSystem& files = env.platform.files;

    // Opened before the question about overwriting, so a source that cannot be read is reported
    // without asking first.
    ExpandingOpen opened = files.OpenExpanding(source);
    if (!opened.source) {
        const int answer = env.Message(Translate("FehlerBeimOeffnenVon1") + FehlercodeText(opened.dosError) +
                                           Translate("FehlerBeimOeffnenVon2") + source,
                                       MbOkCancel | MbIconWarning);
        outcome.failed = true;
        // OK leaves only `failed` set, which lets a caller go on with the next file; Cancel sets
        // both flags.
        outcome.cancelled = answer == IdCancel;
        return outcome;
    }
    if (!overwrite && files.FileExists(destination)) {
        const int answer =
            env.Message(Translate("DateiExistiertBereits1") + destination + Translate("DateExistiertBereits2"),
                        MbYesNo | MbIconQuestion | MbDefButton2);
        // Any answer but Yes keeps the old file and returns with both flags false, so the caller
        // sees no error. The default button is No.
        if (answer != IdYes) return outcome;
    }
    // A copy that reports success but leaves no file of that name (a folder stands
    // there, or the system wrote another name) has failed all the same.
    if (!opened.source->CopyTo(destination) || !files.FileExists(destination)) {
        const int answer = env.Message(Translate("FehlerBeimKopierenNach") + destination, MbOkCancel | MbIconWarning);
        outcome.failed = true;
        outcome.cancelled = answer == IdCancel;
    }
    return outcome;
}

}  // namespace tarvolino
