// Finds and converts the currency amounts of a text with the conversion engine, the way
// a word processor macro does it, using the settings of the program.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/configuration.h"
#include "config/currency_lookups.h"
#include "config/setting_values.h"
#include "config/settings_defaults.h"
#include "config/settings_table.h"
#include "config/transfer_ini_file.h"
#include "money/regional.h"
#include "money/rounding.h"
#include "core/text_converter.h"
#include "core/text_window.h"
#include "base/file_io.h"
#include "base/text_utils.h"
#include "i18n/translation.h"
#include "platform/utf8_text.h"
#include "tools/common/tool_settings.h"
#include "tools/tarvoln-convert/report_page.h"

// Native builds only: the Windows programs reach documents through the office programs.
#ifdef TARVOLINO_DOCUMENTS
#include "documents/document_conversion.h"
#include "documents/document_format.h"
#include "documents/html_document.h"
#include "documents/office_document.h"
#include "documents/zip_package.h"
#endif

namespace tarvolino {
namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitFailure = 1;
// Converted text is collected up to this size (1 MiB) before it is written.
constexpr std::size_t kOutputBlock = std::size_t{1} << 20;

void PrintUsage(std::ostream& out)
{
    out << "Usage: tarvoln-convert [OPTIONS] [FILE]\n"
           "Finds the currency amounts in FILE (or standard input) and converts them with the\n"
           "settings of Tarvolino; writes the converted text to standard output.\n"
           "FILE may also be a DOCX, ODT, XLSX or ODS document or an HTML page (told by its\n"
           "content), converted whole, keeping everything else as it is; a document is written\n"
           "only with --in-place or --output.\n"
           "\n"
           "  --in-place          rewrite FILE instead of writing to standard output\n"
           "  --output OUT        write the converted text or document to OUT\n"
           "  --report FILE.html  also write a page listing every change in its context\n"
           "  --track-changes [AUTHOR]\n"
           "                      documents: write each change as a tracked change of AUTHOR\n"
           "                      (default Tarvolino); AUTHOR is taken when it is no option\n"
           "                      and no existing file, or as --track-changes=AUTHOR\n"
           "  --formulas          spreadsheets: also convert the numeric constants of the\n"
           "                      formulas of currency cells, from the cell's currency\n"
           "  --list              write one line per amount instead of the text:\n"
           "                      LINE:COLUMN (in documents: the paragraph), found text,\n"
           "                      currency, value, replacement (tabs)\n"
           "  --interactive       ask for each change on the terminal (J/1 yes, N/2 no, Esc cancel)\n"
           "  --profile NAME      use the settings profile NAME instead of the active one\n"
           "  --set NAME=VALUE    set one stored value for this run (repeatable)\n"
           "  --from CODE         default currency of numbers without symbol\n"
           "  --to CODE           target currency\n"
           "  --same              convert amounts already in the target currency too\n"
           "                      (they are left as they are by default)\n"
           "  --encoding ENC      utf-8 (default) or cp1252\n"
           "  --help              this text\n";
}

struct Options {
    // Unset means standard input.
    std::optional<std::string> file;
    std::optional<std::string> output;
    std::optional<std::string> track_changes;  // the author
    std::optional<std::string> report;         // the review page
    bool in_place = false;
    bool list = false;
    bool formulas = false;
    bool interactive = false;
    bool utf8 = true;
    bool same = false;
    std::optional<std::string> profile;
    std::vector<std::pair<std::string, std::string>> sets;
    std::optional<std::string> from, to;
};

Options ParseArguments(const std::vector<std::string_view>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Steps i past the value it returns, whatever that looks like: "--output --list" writes to
        // a file named "--list".
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw BadToolInput{"option " + std::string(a) + " needs a value"};
            return std::string(args[++i]);
        };
        if (a == "--in-place") {
            o.in_place = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--formulas") {
            o.formulas = true;
        } else if (a == "--same") {
            o.same = true;
        } else if (a == "--interactive") {
            o.interactive = true;
        } else if (a == "--output" || a == "-o") {
            o.output = value();
        } else if (a == "--track-changes") {
            // The author is optional, so the next argument has to be judged. "--track-changes Anna
            // brief.docx" takes Anna; "--track-changes brief.docx" with an existing file keeps the
            // default and leaves the name to become FILE.
            o.track_changes = "Tarvolino";
            // With an error code, exists() returns false instead of throwing when the name cannot
            // be looked up.
            std::error_code error;
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-' &&
                !std::filesystem::exists(std::filesystem::path(args[i + 1]), error))
                o.track_changes = std::string(args[++i]);
        } else if (a.starts_with("--track-changes=")) {
            // Cut at the first "=", so an author may contain another one: "--track-changes=A=B"
            // gives "A=B".
            o.track_changes = std::string(a.substr(a.find('=') + 1));
            if (o.track_changes->empty()) throw BadToolInput{"--track-changes= needs an author"};
        } else if (a == "--report") {
            o.report = value();
        } else if (a == "--profile") {
            o.profile = value();
        } else if (a == "--set") {
            o.sets.push_back(SettingAssignment(value()));
        } else if (a == "--from") {
            o.from = value();
        } else if (a == "--to") {
            o.to = value();
        } else if (a == "--encoding") {
            const std::string encoding = value();
            if (encoding == "utf-8" || encoding == "UTF-8" || encoding == "utf8")
                o.utf8 = true;
            else if (encoding == "cp1252" || encoding == "CP1252" || encoding == "windows-1252")
                o.utf8 = false;
            else
                throw BadToolInput{"unknown encoding \"" + encoding + "\" (utf-8 or cp1252)"};
        } else if (a == "-") {
            if (o.file) throw BadToolInput{"only one FILE may be given"};
            o.file.reset();
        } else if (a.size() > 1 && a[0] == '-') {
            throw BadToolInput{"unknown option \"" + std::string(a) + "\""};
        } else {
            if (o.file) throw BadToolInput{"only one FILE may be given"};
            o.file = std::string(a);
        }
    }
    // The combinations are checked after the loop, so the order of the options on the command line
    // does not matter.
    if (o.in_place && !o.file) throw BadToolInput{"--in-place needs a FILE"};
    if (o.in_place && o.list) throw BadToolInput{"--in-place and --list exclude each other"};
    if (o.output && (o.in_place || o.list)) throw BadToolInput{"--output excludes --in-place and --list"};
    return o;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// 64 KiB, the most that one read takes from the input.
constexpr std::size_t kInputBlock = std::size_t{1} << 16;

// The input as the program's text, read block by block: from a file in whole blocks, from
// standard input as soon as anything arrives, so that a pipe's text is converted while
// its writer still writes.
class TInput {
public:
    // When no file is named, file_ stays closed, and that is how ReadBlock knows to read standard
    // input.
    explicit TInput(const Options& o) : utf8_(o.utf8), name_(o.file ? "\"" + *o.file + "\"" : "standard input")
    {
        if (o.file) {
            file_.open(*o.file, std::ios::binary);
            if (!file_) throw BadToolInput{"cannot read " + name_};
        }
    }

    // Before standard input is waited on, what is written so far goes out.
    std::function<void()> before_waiting;
    // The first bytes, already taken from standard input to tell what it holds.
    std::string looked_at;

    // Appends the next characters to text; false when the input has ended.
    bool Read(std::string& text)
    {
        // Goes on until at least one character is added or the input has ended. One block can give
        // none, for instance when a pipe delivers only the first byte of a longer UTF-8 character,
        // and returning then would look like the end.
        const std::size_t old_size = text.size();
        while (text.size() == old_size && !ended_) {
            const bool more = ReadBlock();
            if (!more) ended_ = true;
            // Three bytes are needed to decide on the mark. If a pipe gives fewer at first, they
            // wait in raw_ until more arrive or the input ends.
            if (!first_checked_ && (raw_.size() >= kByteOrderMark.size() || ended_)) {
                // A byte order mark is no character of the text: it stays in front of it.
                first_checked_ = true;
                // In Windows-1252 the same three bytes are ordinary characters and stay in the
                // text.
                bom_ = utf8_ && std::string_view(raw_).substr(0, kByteOrderMark.size()) == kByteOrderMark;
                if (bom_) {
                    raw_.erase(0, kByteOrderMark.size());
                    // The mark is taken off before decoding, so the decoder is told of the three
                    // bytes it never sees.
                    decoder_.skipped_before = kByteOrderMark.size();
                }
            }
            if (!first_checked_) continue;
            if (!utf8_) {
                text += raw_;
                raw_.clear();
            } else {
                // ended_ is handed over because a character cut off by the edge of a block may
                // still be completed, while one cut off by the end of the input may not.
                TDecodeError error{};
                if (!decoder_.Decode(raw_, ended_, text, &error))
                    throw BadToolInput{"the input is no valid UTF-8 (byte " + std::to_string(error.ByteOffset) +
                                       "); use --encoding cp1252 for Windows-1252 text"};
            }
        }
        return text.size() > old_size;
    }

    bool ByteOrderMark() const noexcept { return bom_; }
    TUtf8Decoder& Decoder() noexcept { return decoder_; }

private:
    // Appends the next bytes to raw_; false at the end of the input.
    bool ReadBlock()
    {
        // Bytes taken earlier to recognise the format come first and just once; the next call
        // reads the stream itself.
        if (!looked_at.empty()) {
            raw_ += looked_at;
            looked_at.clear();
            return true;
        }
        char block[kInputBlock];
        std::size_t got = 0;
        if (file_.is_open()) {
            file_.read(block, sizeof block);
            got = static_cast<std::size_t>(file_.gcount());
            if (file_.bad()) throw BadToolInput{"cannot read " + name_};
        } else {
            // Nothing buffered means that peek() below may wait for the writer of a pipe, so the
            // finished output is handed on first.
            if (std::cin.rdbuf()->in_avail() <= 0 && before_waiting) before_waiting();
            // peek() waits for a byte or the end, then readsome() takes what is buffered without
            // waiting further. A plain read() would hold a slow pipe's text back until the block
            // was full.
            if (std::cin.peek() != std::char_traits<char>::eof())
                got = static_cast<std::size_t>(std::cin.readsome(block, sizeof block));
            if (std::cin.bad()) throw BadToolInput{"cannot read " + name_};
        }
        raw_.append(block, got);
        // No bytes at all means the end of the input; a short block does not.
        return got > 0;
    }

    bool utf8_;
    std::string name_;
    std::ifstream file_;
    std::string raw_;  // bytes read, not yet decoded
    TUtf8Decoder decoder_;
    bool first_checked_ = false;
    bool bom_ = false;
    bool ended_ = false;
};

// For text that was made by the program. Text copied from the input goes through the decoder's
// kept characters instead, see span in Run.
std::string OutputText(std::string_view cp1252, bool utf8)
{
    if (!utf8) return std::string(cp1252);
    std::string out;
    AppendUtf8(cp1252, out);
    return out;
}

void ApplyOptions(const Options& o, TToolSettings& tool)
{
    // The profile and the assignments come first, so --from and --to override them.
    tool.Apply(o.profile, o.sets, o.utf8);
    TSettings& s = tool.Configuration().Settings;
    // The code is decoded with the input's encoding and matched against the settings as they now
    // stand, so a symbol given to a custom currency with --set can be used here.
    auto currency_of = [&](const std::string& code) {
        return static_cast<std::int32_t>(ToolCurrencyOfCode(s, ToolArgumentText(code, o.utf8)));
    };
    if (o.from) s.InputDefaultCurrency = currency_of(*o.from);
    if (o.to) s.OutputDefaultCurrency = currency_of(*o.to);
    // Nothing may be converted into a currency that has no rate: refused before any input.
    const TCurrencyId target = ItemToCurrency(s.OutputDefaultCurrency);
    // Checked before the rate, which can only be asked for a currency that exists.
    if (target >= currency::Count)
        throw BadToolInput{"OutputDefaultCurrency " + std::to_string(s.OutputDefaultCurrency) +
                           " names no currency (0 to 13)"};
    // The number in the message counts from the first custom currency: CUS1 gives
    // "CustomCurrency1Rate", the one after it "CustomCurrency2Rate".
    if (!ExactEuroRate(target))
        throw BadToolInput{"the target currency \"" + OutputText(CurrencyDisplayCode(s, target), o.utf8) +
                           "\" has no usable rate (CustomCurrency" + std::to_string(target - currency::CUS1 + 1) +
                           "Rate)"};
}

// A field of a --list line: the characters that would break the line or the columns
// written as escapes.
void AppendEscaped(std::string_view text, std::string& out)
{
    // The backslash is escaped as well, so the result stays unambiguous: a tab becomes \t, while a
    // backslash followed by a t in the text becomes \\t.
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
}

// Asks on the terminal; the document may be on standard input.
class TerminalAsker {
public:
    // The terminal is opened by its device name and not taken from standard input, which may carry
    // the text to convert.
    explicit TerminalAsker(const TSettings& settings, bool utf8) : settings_(settings), utf8_(utf8)
    {
#ifdef _WIN32
        tty_.open("CONIN$");
#else
        tty_.open("/dev/tty");
#endif
    }

    bool Usable() const
    {
        return tty_.is_open();
    }

    // Shows the amount found, its value in euro and in the target currency, and the replacement,
    // then repeats the question until an answer is understood. The first character of the line
    // decides, so "Ja" counts like "J".
    TAntwort operator()(const TGeplanteAenderung& change, const TReplacement& pieces)
    {
        const TCurrencyId target = ItemToCurrency(settings_.OutputDefaultCurrency);
        std::string line = "\n" + change.FoundText + "  [" + CurrencyDisplayCode(settings_, change.Currency) + "]";
        // The line with the new amounts is left out when no new amount can be formatted; the
        // question is asked all the same.
        if (const std::optional<TNewAmount> amount =
                FormatNewAmount(settings_, change.Value, change.Currency, target)) {
            line += "  =  EUR " + RoundAndFormat(EuroLineFormat(), amount->Euro) + "  =  " +
                    CurrencyDisplayCode(settings_, target) + " " + amount->Text;
        }
        line += "\n  -> " + pieces.Joined() + "\n";
        // The letters come from the translation. Where one is empty, the prompt offers just the
        // digit.
        const std::string yes = FixedTranslation(FixedText::AnfangsbuchstabeJa);
        const std::string no = FixedTranslation(FixedText::AnfangsbuchstabeNein);
        line += "  " + (yes.empty() ? std::string("1") : yes + "/1") + " = " + "Ja, " +
                (no.empty() ? std::string("2") : no + "/2") + " = Nein, Esc = Abbrechen: ";
        for (;;) {
            // The question goes to standard error, because standard output may be carrying the
            // converted text.
            std::cerr << OutputText(line, utf8_) << std::flush;
            std::string answer;
            // A terminal that gives no more input counts as a cancel, or the loop would ask
            // forever.
            if (!std::getline(tty_, answer)) return TAntwort::Abbrechen;
            if (answer.empty()) continue;
            const char c = answer[0];
            // A translation that is not exactly one letter never matches, which leaves the digits
            // 1 and 2 as answers. Letter case is ignored.
            auto is = [&](const std::string& letter) {
                return letter.size() == 1 && LowerCaseLatin1(letter[0]) == LowerCaseLatin1(c);
            };
            if (c == '1' || is(yes)) return TAntwort::Ja;
            if (c == '2' || is(no)) return TAntwort::Nein;
            if (c == '\x1b') return TAntwort::Abbrechen;
        }
    }

private:
    const TSettings& settings_;
    bool utf8_;
    std::ifstream tty_;
};

// LINE:COLUMN of each offset, in characters, counted in one pass over the text as it
// passes.
class Positions {
public:
    // The text from the last offset counted on.
    void Pass(std::string_view text)
    {
        // Each byte is one character, since the text is in the program's Windows-1252. After "ab"
        // and a line break and "c" the position is 2:2, the place of the next character.
        for (char c : text) {
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else {
                ++column_;
            }
        }
        // Callers pass the text from At() on; a gap or an overlap would shift the positions that
        // follow.
        at_ += text.size();
    }
    std::size_t At() const noexcept { return at_; }
    std::string Here() const { return std::to_string(line_) + ":" + std::to_string(column_); }

private:
    std::size_t at_ = 0;
    std::size_t line_ = 1, column_ = 1;
};

// The file --in-place rewrites: through a symbolic link the file it points to (the link
// stays). A file of several hard links is refused: a new file in its place would part
// this name from the others, and rewriting it where it lies could lose it half-way.
std::filesystem::path InPlaceTarget(const std::string& path)
{
    // A path that cannot be resolved, such as a missing file, is kept as given, and the failure is
    // reported when the file is opened.
    std::error_code unresolved;
    std::filesystem::path target = std::filesystem::canonical(path, unresolved);
    if (unresolved) target = path;
    std::error_code error;
    const std::uintmax_t links = std::filesystem::hard_link_count(target, error);
    // If the number of links cannot be read, the file is not refused on that account.
    if (!error && links > 1)
        throw BadToolInput{"\"" + path + "\" has " + std::to_string(links) +
                           " hard links; --in-place would part it from the others (write to standard output "
                           "instead)"};
    return target;
}

// The engine and its confirmation for one run.
struct TConversionRun {
    // Wires the asker into the dialog, the dialog into the engine and the engine into the
    // converter. The callbacks hold references to the settings and to the asker inside this
    // object, so the settings must outlive it and it must stay where it was built. With --list
    // nobody is asked, even if --interactive is given.
    TConversionRun(const TSettings& settings, const Options& o)
        : asker(o.interactive && !o.list ? std::optional<TerminalAsker>(std::in_place, settings, o.utf8)
                                         : std::nullopt),
          dialog([&settings]() -> const TSettings& { return settings; },
                 asker ? THeadlessConfirmation::TAsker(std::ref(*asker)) : nullptr),
          engine(TEngineServices{[&settings]() -> const TSettings& { return settings; }, [] {},
                                 [utf8 = o.utf8](TEngineMessage, const std::string& text) {
                                     std::cerr << "tarvoln-convert: " << OutputText(text, utf8) << "\n";
                                 },
                                 [](const std::string&) { return 6; }, [] {}},
                 dialog),
          converter(engine, engine.InitEngine())
    {
        // Checked here, before any amount is converted, so that a run which needs answers does not
        // start without a terminal.
        if (asker && !asker->Usable()) throw BadToolInput{"--interactive needs a terminal"};
        convert.Ask = asker.has_value();
        // Amounts already in the target currency are passed over unless --same is given:
        // KeepCurrency then stays unset.
        if (!o.same) convert.KeepCurrency = ItemToCurrency(settings.OutputDefaultCurrency);
    }

    // Members are initialised in this order, and each of the next three is built with the one
    // before it; moving one would hand out an object not yet constructed.
    std::optional<TerminalAsker> asker;
    THeadlessConfirmation dialog;
    TConversionEngine engine;
    TTextConverter converter;
    TConvertOptions convert;
};

// The review page; the document's name is shown as given.
void WriteReport(const std::string& path, const std::string& document_name, const std::vector<TReportEntry>& entries)
{
    // The name is decoded as UTF-8 whatever --encoding says, as that option describes the content
    // of the input.
    if (!WriteFileAtomically(path, ReportPage(ToolArgumentText(document_name, true), entries)))
        throw std::runtime_error("cannot write the report \"" + path + "\"");
}

// The document's name on the review page.
std::string ReportName(const Options& o)
{
    return o.file ? *o.file : "Standardeingabe";
}

#ifdef TARVOLINO_DOCUMENTS
// Whether the file is a zip package (a document of an office program).
bool IsPackage(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[4] = {};
    file.read(head, sizeof head);
    // A file that cannot be opened or has fewer than four bytes is no package, so the caller goes
    // on to the other formats.
    return file.gcount() == sizeof head && TZipPackage::LooksLikeZip(std::string_view(head, sizeof head));
}

// Whether the file is an HTML page, by its first bytes; a compound file is refused (an
// encrypted Office document or an old binary one, which would be no text either).
bool IsHtml(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[1024];
    file.read(head, sizeof head);
    // Only the bytes really read are looked at; a short page fills just part of head.
    const std::string_view bytes(head, static_cast<std::size_t>(file.gcount()));
    if (LooksLikeCompoundFile(bytes))
        throw BadToolInput{"\"" + path + "\" is a password-protected Office document or one of the old binary "
                           "formats (.doc, .xls); remove the password or save it as DOCX or XLSX first"};
    return LooksLikeHtml(bytes);
}

// The listing and the review page of a document's changes.
struct TChangeLog {
    // Both references must outlive the log. The listing is filled only with --list and the report
    // only with --report, so a plain conversion collects nothing here.
    const Options& o;
    const TSettings& settings;
    std::string listing;
    std::vector<TReportEntry> report;

    // The two other overloads end up here. Text comes in as the program's Windows-1252: the report
    // keeps it so, while the listing is turned into the output encoding before its fields are
    // escaped.
    void Add(std::string_view location, std::string_view found, TCurrencyId currency, const Decimal& value,
             std::string_view replacement, std::string_view before = {}, std::string_view after = {})
    {
        const std::string code = CurrencyDisplayCode(settings, currency);
        if (o.report)
            report.push_back({std::string(location), std::string(before), std::string(found), std::string(after), code,
                              CurrencyDisplayCode(settings, ItemToCurrency(settings.OutputDefaultCurrency)),
                              std::string(replacement)});
        if (!o.list) return;
        // Three fields, each closed by a tab, then the value and the replacement: five columns in
        // a line, the last without a tab behind it.
        for (const std::string_view field : {location, found, std::string_view(code)}) {
            AppendEscaped(OutputText(field, o.utf8), listing);
            listing += '\t';
        }
        // A point is the decimal separator here, whatever the regional settings say.
        listing += value.Normalised().ToPlainText('.');
        listing += '\t';
        AppendEscaped(OutputText(replacement, o.utf8), listing);
        listing += '\n';
    }

    // An amount of a paragraph, with its context on the review page.
    void Add(std::string_view location, std::string_view text, const TConvertedAmount& a, std::string_view replacement)
    {
        // Up to 80 characters on each side. Offset and Length count within this paragraph and not
        // within the document.
        constexpr std::size_t kContext = 80;
        Add(location, text.substr(a.Offset, a.Length), a.Currency, a.Value, replacement,
            ContextBefore(text.substr(0, a.Offset), kContext), ContextAfter(text.substr(a.Offset + a.Length), kContext));
    }

    void Add(const TCellChange& cell)
    {
        Add(cell.Location, cell.Found, cell.Currency, cell.Value, cell.Replacement, cell.Before, cell.After);
    }
};

// The first bytes standard input has to give, enough to tell a zip archive (four bytes)
// and, as far as they go, an HTML page from text; a pipe's text is not waited for
// beyond what has arrived.
std::string LookAtStandardInput()
{
    // Reading stops as soon as four bytes are there or the start rules a zip archive out. After
    // "P" or "PK" it waits for more; after "Pa" it stops, because no archive begins that way.
    constexpr std::string_view kZip = "PK\x03\x04";
    std::string head;
    char block[kInputBlock];
    while (std::cin.peek() != std::char_traits<char>::eof()) {
        head.append(block, static_cast<std::size_t>(std::cin.readsome(block, sizeof block)));
        if (head.size() >= kZip.size() || !kZip.starts_with(head)) break;
    }
    if (std::cin.bad()) throw BadToolInput{"cannot read standard input"};
    return head;
}

// Standard input to its end, after the bytes looked at.
std::string ReadStandardInput(std::string bytes)
{
    constexpr std::size_t kLargest = std::size_t{2} << 30;
    char block[kInputBlock];
    // The last read usually comes up short and puts the stream into a failed state although it
    // delivered bytes; gcount() keeps them from being lost. The read after it delivers none and
    // ends the loop.
    while (std::cin.read(block, sizeof block) || std::cin.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(std::cin.gcount()));
        // Checked after each block, so memory grows past the limit by one block at the most.
        if (bytes.size() > kLargest) throw BadToolInput{"standard input holds more than a document may (2 GiB)"};
    }
    if (std::cin.bad()) throw BadToolInput{"cannot read standard input"};
    return bytes;
}

// An HTML page, converted whole in its own encoding; markup, scripts and styles stay.
int RunHtml(const Options& o, const TSettings& settings, const std::filesystem::path& target, std::string page_bytes)
{
    const std::string name = o.file ? "\"" + *o.file + "\"" : "standard input";
    // Refused before the page is parsed, as neither option has a meaning for HTML.
    if (o.track_changes) throw BadToolInput{"--track-changes is for DOCX and ODT documents"};
    if (o.formulas) throw BadToolInput{"--formulas is for XLSX and ODS spreadsheets"};
    try {
        THtmlDocument page(std::move(page_bytes));
        TConversionRun run(settings, o);
        // Views into the paragraphs of the page, so the page stays unchanged while they are
        // converted. The edits are gathered by paragraph and applied afterwards, with offsets that
        // still refer to the original text.
        std::vector<std::string_view> texts;
        for (const THtmlParagraph& p : page.Paragraphs()) texts.push_back(p.Text);
        std::vector<std::vector<TTextEdit>> edits(texts.size());
        TChangeLog log{o, settings, {}, {}};
        const bool cancelled = ConvertParagraphs(
            texts, run.converter, run.convert, [&](std::size_t index, const TConvertedAmount& a, std::string replacement) {
                const THtmlParagraph& paragraph = page.Paragraphs()[index];
                log.Add(paragraph.Location, paragraph.Text, a, replacement);
                // The log has used the replacement by now, so it can be moved into the edit.
                edits[index].push_back(TTextEdit{a.Offset, a.Length, std::move(replacement)});
            });
        if (cancelled) std::cerr << "tarvoln-convert: cancelled; the amounts after it stay as they were\n";
        if (o.list) {
            std::cout << log.listing << std::flush;
        } else {
            // Skipped with --list, where the page is neither edited nor written.
            for (std::size_t i = 0; i < edits.size(); ++i) page.Edit(i, edits[i]);
            const std::string converted = page.Write();
            // An empty target stands for standard output, which is allowed for a page but not for
            // an office document.
            if (target.empty()) {
                std::cout.write(converted.data(), static_cast<std::streamsize>(converted.size()));
                std::cout.flush();
            } else {
                // The page is replaced by Commit, which is reached only if the writer opened and
                // took the whole text.
                AtomicFileWriter writer(target, NewFileAccess::AsReplacedFile);
                if (!writer.Ok() || !writer.Write(converted) || !writer.Commit())
                    throw std::runtime_error("cannot write \"" + target.string() + "\"");
            }
        }
        if (o.report) WriteReport(*o.report, ReportName(o), log.report);
        // When the page went to a file, nothing was written to std::cout and its state gives 0.
        return std::cout ? 0 : kExitFailure;
    } catch (const BadDocument& bad) {
        // A malformed page is the user's input, so it ends with status 2 and carries the name of
        // the input.
        throw BadToolInput{name + " " + bad.what()};
    }
}

// "a DOCX", "an ODS": the article as the name is spoken.
std::string ANamed(TDocumentFormat format)
{
    const std::string name(FormatName(format));
    const bool vowel_sound = name.starts_with("O") || name.starts_with("X") || name.starts_with("H");
    return (vowel_sound ? "an " : "a ") + name;
}

// The time of tracked changes, as the documents write it.
std::string UtcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and its closing zero, well within the 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A document converted as a whole: it is read, converted and written complete.
int RunDocument(const Options& o, const TSettings& settings, const std::filesystem::path& target,
                std::optional<std::string> archive_bytes)
{
    const std::string name = o.file ? "\"" + *o.file + "\"" : "standard input";
    try {
        // Without bytes in hand the archive is opened by name, so a caller that passes none must
        // have a file in the options.
        auto package = archive_bytes ? std::make_unique<TZipPackage>(TZipPackage::InMemory{std::move(*archive_bytes)})
                                     : std::make_unique<TZipPackage>(*o.file);
        const TDocumentFormat format = PackageFormat(*package);
        if (format == TDocumentFormat::Html)
            throw BadDocument("is " + ANamed(format) + " document, which cannot be converted yet");
        // A binary document is not poured onto standard output. The refusal comes before the
        // conversion, and --list is let through because it writes only lines.
        if (!o.list && target.empty())
            throw BadToolInput{name + (o.file ? " is " : " holds ") + ANamed(format) +
                               (o.file ? " document: it is converted with --in-place or --output OUT, never to "
                                         "standard output"
                                       : " document: it is converted with --output OUT, never to standard output")};
        TOfficeDocument document(std::move(package), format);
        // These options can be judged only now that the format is known from the package's
        // content.
        if (o.track_changes && format != TDocumentFormat::Docx && format != TDocumentFormat::Odt)
            throw BadToolInput{"--track-changes is for DOCX and ODT documents"};
        if (o.formulas && format != TDocumentFormat::Xlsx && format != TDocumentFormat::Ods)
            throw BadToolInput{"--formulas is for XLSX and ODS spreadsheets"};
        // The author is read in the encoding of the options and always handed over as UTF-8. This
        // is set before the first change, and one time serves for the whole run.
        if (o.track_changes) document.TrackChanges({OutputText(ToolArgumentText(*o.track_changes, o.utf8), true), UtcNow()});
        TConversionRun run(settings, o);
        TChangeLog log{o, settings, {}, {}};
        // Formula constants come before paragraphs and currency cells, and only with --formulas.
        if (o.formulas) {
            TFormulaDecision decide;
            // Without --interactive decide stays empty and no question is asked for a constant.
            if (run.asker)
                decide = [&](const TFormulaConstant& constant) {
                    std::cerr << OutputText("\n" + constant.Location + ": " + constant.Formula, o.utf8);
                    // The constant is dressed up as an amount found in text, so the same asker can
                    // put the question. FoundText is just the constant, cut out of the formula,
                    // and the line printed above shows where it stands.
                    TGeplanteAenderung change;
                    change.Currency = constant.Currency;
                    change.Value = constant.Value;
                    change.FoundText = constant.Formula.substr(constant.Start, constant.Length);
                    // Only the middle piece is filled: a number inside a formula gets no text
                    // before or after it.
                    return (*run.asker)(change, TReplacement{{}, constant.Replacement, {}});
                };
            document.ConvertFormulaConstants(std::move(decide));
        }
        const bool cancelled = ConvertDocument(
            document, run.converter, run.convert, !o.list,
            [&](const TDocumentParagraph& paragraph, const TConvertedAmount& a, std::string_view replacement) {
                log.Add(paragraph.Location, paragraph.Text, a, replacement);
            });
        // After a cancel in the paragraphs the currency cells are left alone too.
        if (!cancelled)
            document.ConvertCurrencyCells(settings, ItemToCurrency(settings.OutputDefaultCurrency), o.same,
                                          [&](const TCellChange& cell) { log.Add(cell); });
        // A cancel may have come from a paragraph or from the question about a formula constant,
        // and the two are recorded in different places.
        if (cancelled || document.FormulasCancelled())
            std::cerr << "tarvoln-convert: cancelled; the amounts after it stay as they were\n";
        // Returns before a writer is created, so a listing leaves no trace beside the document.
        if (o.list) {
            std::cout << log.listing << std::flush;
            if (o.report) WriteReport(*o.report, ReportName(o), log.report);
            return std::cout ? 0 : kExitFailure;
        }
        AtomicFileWriter writer(target, NewFileAccess::AsReplacedFile);
        if (!writer.Ok()) throw std::runtime_error("cannot create a temporary file beside \"" + target.string() + "\"");
        // The document hands its bytes over piece by piece. Commit is reached only when the last
        // of them was taken, so a failure half-way does not put a partial document in place.
        if (!document.Write([&](std::string_view bytes) { return writer.Write(bytes); }) || !writer.Commit())
            throw std::runtime_error("cannot write \"" + target.string() + "\"");
        // The page is written after the document, so it does not list changes that never reached
        // the file.
        if (o.report) WriteReport(*o.report, ReportName(o), log.report);
        return 0;
    } catch (const BadDocument& bad) {
        throw BadToolInput{name + " " + bad.what()};
    }
}
#endif  // TARVOLINO_DOCUMENTS

// Chooses the way by content. A zip package goes to RunDocument and an HTML page to RunHtml, both
// read whole; other input is streamed as text. There the window pulls characters from TInput, the
// converter reports amounts in text order, the callback writes what lies between them and the
// replacements, and settle lets go of text that is finished. Options, settings and the target are
// checked first, so a refusal comes before the input is read.
int Run(const std::vector<std::string_view>& args)
{
    if (AsksForHelp(args)) {
        PrintUsage(std::cout);
        return 0;
    }
    const Options o = ParseArguments(args);

    TToolSettings tool("tarvoln-convert", std::cerr);
    // Done before a target is opened, so an unknown currency or one without a rate stops the run
    // early.
    ApplyOptions(o, tool);
    const TSettings& settings = tool.Configuration().Settings;

    // Checked before anything is read: a refusal leaves the file untouched.
    const std::filesystem::path target = o.in_place ? InPlaceTarget(*o.file)
                                         : o.output ? std::filesystem::path(*o.output)
                                                    : std::filesystem::path();
    std::string looked_at;  // of standard input, to tell a document from text
#ifdef TARVOLINO_DOCUMENTS
    // Only a regular file is looked at first: from a pipe the bytes looked at would be gone.
    std::error_code no_file;
    // A missing file is not regular either: it falls through to TInput, which reports that it
    // cannot be read.
    if (o.file && std::filesystem::is_regular_file(*o.file, no_file)) {
        if (IsPackage(*o.file)) return RunDocument(o, settings, target, std::nullopt);
        if (IsHtml(*o.file)) {
            // The page is converted as a whole, so its bytes are all read before the target is
            // written, even when both are the same file.
            FileBytes bytes = ReadFileBytes(*o.file);
            if (bytes.status != FileReadStatus::Ok) throw BadToolInput{"cannot read \"" + *o.file + "\""};
            return RunHtml(o, settings, target, std::move(bytes.bytes));
        }
    } else if (!o.file) {
        // A document on standard input is read whole; text keeps streaming.
        looked_at = LookAtStandardInput();
        // The bytes already looked at are handed over as the beginning, since standard input
        // cannot be rewound.
        if (TZipPackage::LooksLikeZip(looked_at)) return RunDocument(o, settings, target, ReadStandardInput(looked_at));
        if (LooksLikeCompoundFile(looked_at))
            throw BadToolInput{"standard input holds a password-protected Office document or one of the old binary "
                               "formats (.doc, .xls); remove the password or save it as DOCX or XLSX first"};
        if (LooksLikeHtml(looked_at)) return RunHtml(o, settings, target, ReadStandardInput(looked_at));
    }
#endif
    // Reached by plain text, and by every input in a build without document support.
    if (o.track_changes) throw BadToolInput{"--track-changes is for DOCX and ODT documents"};
    if (o.formulas) throw BadToolInput{"--formulas is for XLSX and ODS spreadsheets"};
    TInput input(o);
    // The bytes taken for the look would be missing from the text otherwise.
    input.looked_at = std::move(looked_at);
    // --in-place and --output write to a temporary file as they go; it replaces the file
    // at the end.
    std::optional<AtomicFileWriter> writer;
    if (!target.empty()) {
        writer.emplace(target, NewFileAccess::AsReplacedFile);
        if (!writer->Ok())
            throw std::runtime_error("cannot create a temporary file beside \"" + target.string() + "\"");
    }
    // The window asks for more text when it needs it. Its offsets count from the beginning of the
    // input, however much of the front has been released.
    TTextWindow window([&](std::string& text) { return input.Read(text); });
    window.Reach(1);  // the first block tells whether a byte order mark leads
    const TUtf8Decoder& decoder = input.Decoder();

    TConversionRun run(settings, o);
    TTextConverter& converter = run.converter;
    const TConvertOptions& convert = run.convert;
    // Copies original text by its offsets. The decoder keeps the characters that the program's
    // text could not hold, by position, and they are put back here; that is why from is passed
    // along.
    auto span = [&](std::size_t from, std::size_t to, std::string& out) {
        const std::string_view slice = window.Slice(from, to);
        if (o.utf8)
            AppendUtf8Span(slice, from, decoder.KeptCharacters(), out);
        else
            out.append(slice);
    };
    // For text the program made itself: it has no place in the input, so no kept characters belong
    // to it.
    auto piece = [&](std::string_view text, std::string& out) {
        if (o.utf8)
            AppendUtf8(text, out);
        else
            out.append(text);
    };

    // Writes the three pieces in order. When the amount itself is unchanged and only text is put
    // around it, the original is copied.
    auto replacement = [&](const TConvertedAmount& a, std::string& out) {
        piece(a.Pieces.AusgabeVorher, out);
        const std::string_view found = window.Slice(a.Offset, a.Offset + a.Length);
        if (a.Pieces.AusgabeBetrag == found)
            span(a.Offset, a.Offset + a.Length, out);  // the old text, kept characters included
        else
            piece(a.Pieces.AusgabeBetrag, out);
        piece(a.Pieces.AusgabeNachher, out);
    };

    // Written as the amounts are settled, in blocks.
    std::string out;
    // A quarter more than a block, so the piece that crosses the limit before a flush seldom
    // forces a new allocation.
    out.reserve(kOutputBlock + kOutputBlock / 4);
    bool write_failed = false;
    // A failed write does not throw here. For a file it is remembered and further writes are
    // skipped; for standard output the stream's own state keeps it. Both are looked at after the
    // last flush.
    auto flush = [&] {
        if (out.empty()) return;
        if (writer) {
            write_failed = write_failed || !writer->Write(out);
        } else {
            std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
            std::cout.flush();
        }
        out.clear();
    };
    // From here on a read that has to wait first hands on what is converted, so a reader at the
    // other end of a pipe is not kept waiting for a full block.
    input.before_waiting = flush;
    // TInput took the mark off the text, so it is put back in front; a listing does without it.
    if (input.ByteOrderMark() && !o.list) out += kByteOrderMark;
    Positions positions;
    std::string field;
    // The offset up to which the input has been written out or replaced.
    std::size_t copied = 0;
    // The text before until holds no amount any more: written as it stands, then let go.
    const TCurrencyId target_currency = ItemToCurrency(settings.OutputDefaultCurrency);
    std::vector<TReportEntry> report;
    auto settle = [&](std::size_t until) {
        // Lines and columns are counted only when something shows them. The text must be passed
        // while the window still holds it.
        if ((o.list || o.report) && until > positions.At()) positions.Pass(window.Slice(positions.At(), until));
        if (!o.list && until > copied) {
            span(copied, until, out);
            copied = until;
        }
        // After the copying above, because span still needs the kept characters of the text it
        // writes.
        input.Decoder().ForgetBefore(until);
        if (out.size() >= kOutputBlock) flush();
    };
    const bool cancelled = converter.Convert(
        window, convert,
        [&](TConvertedAmount&& a) {
            // Exactly the changes the conversion makes.
            if (!a.Applied) return;
            // Relies on amounts arriving in the order of the text: Positions only moves forward.
            // Afterwards Here() is the place where this amount begins.
            if (o.list || o.report) positions.Pass(window.Slice(positions.At(), a.Offset));
            if (o.report) {
                // The found text in the rest of its line, as far as it is still held (one
                // character more than shown tells whether the line goes on).
                constexpr std::size_t kContext = 60;
                // The first offset behind the amount, where the context that follows it begins.
                const std::size_t end = a.Offset + a.Length;
                std::string_view before =
                    window.Slice(std::max(window.Base(), a.Offset > kContext ? a.Offset - kContext - 1 : 0), a.Offset);
                std::string_view after = window.Slice(end, std::min(window.End(), end + kContext + 1));
                // Context ends at the line: what stands before the last line break is dropped
                // here, and what follows the next one is dropped below.
                if (const std::size_t line = before.find_last_of('\n'); line != std::string_view::npos)
                    before.remove_prefix(line + 1);
                if (const std::size_t line = after.find_first_of("\r\n"); line != std::string_view::npos)
                    after = after.substr(0, line);
                // Taken as text right away, because the window may release these characters long
                // before the page is written.
                report.push_back({positions.Here(), ContextBefore(before, kContext),
                                  std::string(window.Slice(a.Offset, end)), ContextAfter(after, kContext),
                                  CurrencyDisplayCode(settings, a.Currency), CurrencyDisplayCode(settings, target_currency),
                                  a.Pieces.Joined()});
            }
            if (o.list) {
                out += positions.Here();
                out += '\t';
                field.clear();
                // Built in a buffer first, so that the escaping sees the characters as they will
                // be written, kept ones included.
                span(a.Offset, a.Offset + a.Length, field);
                AppendEscaped(field, out);
                out += "\t";
                AppendEscaped(OutputText(CurrencyDisplayCode(settings, a.Currency), o.utf8), out);
                // Appended piece by piece: "\t" + std::string trips a false gcc 12 restrict warning.
                out += '\t';
                out += a.Value.Normalised().ToPlainText('.');
                out += '\t';
                field.clear();
                replacement(a, field);
                AppendEscaped(field, out);
                out += "\n";
            } else {
                // With copied at 4 and an amount of length 5 at offset 10, characters 4 to 9 are
                // written, then the replacement, and copied becomes 15: the old amount is skipped.
                span(copied, a.Offset, out);
                replacement(a, out);
                copied = a.Offset + a.Length;
            }
            if (out.size() >= kOutputBlock) flush();
        },
        settle);
    // The rest of the text, all of it after a cancel, passes as it stands.
    for (;;) {
        // Settles what the window holds, releases it and reaches for one more character, until the
        // input gives none. After a cancel a long rest therefore passes through in pieces and is
        // not held in memory.
        settle(window.End());
        window.Release(window.End());
        if (!window.Reach(window.End() + 1)) break;
    }
    if (cancelled) std::cerr << "tarvoln-convert: cancelled; the amounts after it stay as they were\n";

    // The last, partly filled block. Only after it are write_failed and the state of std::cout
    // final.
    flush();
    if (writer) {
        // After a failed write Commit is not called, so the file is not replaced by a shortened
        // text.
        if (write_failed || !writer->Commit()) throw std::runtime_error("cannot replace \"" + target.string() + "\"");
    }
    // Written only once the converted text is in place, as a failed replacement has thrown before.
    if (o.report) WriteReport(*o.report, ReportName(o), report);
    if (!writer && !std::cout) {
        std::cerr << "tarvoln-convert: cannot write standard output\n";
        return kExitFailure;
    }
    return 0;
}

}  // namespace
}  // namespace tarvolino

int main(int argc, char** argv)
{
    // Must come before the first use of the streams. It gives std::cin a buffer of its own, which
    // in_avail() and readsome() depend on to tell what has already arrived.
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        return tarvolino::Run(args);
    } catch (const tarvolino::BadToolInput& bad) {
        std::cerr << "tarvoln-convert: " << bad.message << "\n";
        // Recognised by the beginning of the message, so the wording in ParseArguments and this
        // text must change together. Other refusals print their one line without the usage.
        if (bad.message.rfind("unknown option", 0) == 0) tarvolino::PrintUsage(std::cerr);
        return tarvolino::kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "tarvoln-convert: " << e.what() << "\n";
        return tarvolino::kExitFailure;
    }
}
