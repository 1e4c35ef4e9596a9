/*
 * Reads a zip archive along two paths that must agree: libzip unpacks the contents, while the code
 * here parses the directory itself to learn where the raw bytes of each entry lie. Both
 * constructors open the archive and then run ReadDirectory, which checks the limits and fills the
 * entry list and the name index; reading and writing rely on these afterwards. An entry's index
 * means the same entry in the list, in libzip and in the map given to Rewrite. Rewrite copies raw
 * ranges for untouched entries and builds a new directory behind them.
 */
#include "documents/zip_package.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tarvolino {

// Owns either an open file or the archive's bytes. The destructor body runs before the members are
// destroyed, so libzip lets go of the archive while bytes still exists. zip_discard closes without
// writing anything back.
struct TZipPackage::ZipHandle {
    zip_t* archive = nullptr;
    std::FILE* file = nullptr;  // or, for an archive in memory:
    std::string bytes;
    ~ZipHandle()
    {
        if (archive) zip_discard(archive);
        if (file) std::fclose(file);
    }
};

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::size_t kLocalFixed = 30;
constexpr std::size_t kCentralFixed = 46;
constexpr std::size_t kEndFixed = 22;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Zip numbers are little-endian: the bytes 50 4B 03 04 read by Get32 give 0x04034b50. The cast to
// unsigned char keeps a byte such as 0xFF from becoming negative where char is signed. The caller
// checks the bounds.
std::uint16_t Get16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t Get32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(Get16(b, at)) | static_cast<std::uint32_t>(Get16(b, at + 2)) << 16;
}

void Put16(std::string& b, std::size_t at, std::uint32_t value)
{
    b[at] = static_cast<char>(value & 0xFF);
    b[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& b, std::size_t at, std::uint32_t value)
{
    Put16(b, at, value & 0xFFFF);
    Put16(b, at + 2, value >> 16);
}

// A name that would leave the folder it is unpacked into.
bool UnsafeName(std::string_view name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    if (name.size() >= 2 && name[1] == ':') return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find_first_of("/\\", start);
        // Compares whole path segments, with either slash as separator: "a/../b" is refused,
        // "a..b/c" is not. The last segment is tested before the loop ends, so "a/.." is caught
        // too.
        if (name.substr(start, end == std::string_view::npos ? end : end - start) == "..") return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

std::string Deflate(std::string_view data)
{
    z_stream stream{};
    // Negative window bits ask zlib for a raw deflate stream without its own header and checksum,
    // which is the form a zip entry holds.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start compressing");
    // The bound is large enough for the whole result, so a single call with Z_FINISH must reach
    // the end of the stream; any other result is an error.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("cannot compress");
    return out;
}

}  // namespace

// Tests for a local entry header at the start, so an archive without entries, which begins with
// its end record, gives false.
bool TZipPackage::LooksLikeZip(std::string_view head) noexcept
{
    return head.size() >= 4 && Get32(head, 0) == kLocalSignature;
}

TZipPackage::TZipPackage(const std::filesystem::path& path, TPackageLimits limits)
    : path_(path), limits_(limits), zip_(std::make_unique<ZipHandle>())
{
    int error = 0;
    zip_->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_->archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        std::string why = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw BadDocument("is no readable zip archive (" + why + ")");
    }
    // A second handle on the same file for the raw bytes, which ReadRange fetches by offset. If
    // anything from here on throws, zip_ is already built and closes both handles.
    zip_->file = std::fopen(path.c_str(), "rb");
    if (!zip_->file) throw BadDocument("cannot be read");
    std::error_code size_error;
    file_size_ = std::filesystem::file_size(path, size_error);
    if (size_error) throw BadDocument("cannot be read");
    ReadDirectory();
}

TZipPackage::TZipPackage(InMemory archive, TPackageLimits limits)
    : limits_(limits), zip_(std::make_unique<ZipHandle>())
{
    // libzip gets a pointer into this string and does not take it over (the 0 below), so the
    // string must stay unchanged as long as the archive is open.
    zip_->bytes = std::move(archive.Bytes);
    file_size_ = zip_->bytes.size();
    zip_error_t details;
    zip_error_init(&details);
    zip_source_t* source = zip_source_buffer_create(zip_->bytes.data(), zip_->bytes.size(), 0, &details);
    if (source) {
        zip_->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &details);
        // Opening takes over the source only on success; after a failure it still belongs to the
        // caller.
        if (!zip_->archive) zip_source_free(source);
    }
    if (!zip_->archive) {
        std::string why = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw BadDocument("is no readable zip archive (" + why + ")");
    }
    zip_error_fini(&details);
    ReadDirectory();
}

// Defined here because ZipHandle is incomplete in the header and unique_ptr needs the full type to
// delete it.
TZipPackage::~TZipPackage() = default;

std::string TZipPackage::ReadRange(std::uint64_t from, std::uint64_t length) const
{
    // Subtracting instead of adding from and length keeps a huge length from wrapping round and
    // passing the check. An empty range at the very end is allowed.
    if (from > file_size_ || length > file_size_ - from) throw BadDocument("is a damaged zip archive (cut short)");
    if (!zip_->file) return zip_->bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (fseeko(zip_->file, static_cast<off_t>(from), SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), zip_->file) != bytes.size())
        throw BadDocument("cannot be read");
    return bytes;
}

bool TZipPackage::CopyRange(std::uint64_t from, std::uint64_t length, const TByteSink& write) const
{
    constexpr std::uint64_t kBlock = 1 << 16;
    while (length > 0) {
        // Keeps at most 64 KiB in memory at a time: 150000 bytes go out as 65536, 65536 and 18928.
        // A length of zero writes nothing and succeeds.
        const std::uint64_t step = std::min(length, kBlock);
        if (!write(ReadRange(from, step))) return false;
        from += step;
        length -= step;
    }
    return true;
}

void TZipPackage::ReadDirectory()
{
    // The end record lies in the last 64 KiB and 22 bytes (its comment at most 64 KiB).
    const std::uint64_t tail_size = std::min<std::uint64_t>(file_size_, kEndFixed + 0xFFFF);
    const std::string tail = ReadRange(file_size_ - tail_size, tail_size);
    std::size_t end_at = std::string::npos;
    // Searches backwards from the last place where a whole end record fits. The comment length
    // must lead exactly to the end of the file, so signature bytes inside a comment are not enough
    // to match. A tail shorter than 22 bytes skips the loop, and so ends in the error below.
    for (std::size_t i = tail.size() >= kEndFixed ? tail.size() - kEndFixed + 1 : 0; i-- > 0;)
        if (Get32(tail, i) == kEndSignature && i + kEndFixed + Get16(tail, i + 20) == tail.size()) {
            end_at = i;
            break;
        }
    if (end_at == std::string::npos) throw BadDocument("is a damaged zip archive (no directory)");
    end_record_ = tail.substr(end_at);
    const std::uint64_t end_offset = file_size_ - tail_size + end_at;
    const std::uint32_t count = Get16(end_record_, 10);
    const std::uint32_t directory_size = Get32(end_record_, 12);
    const std::uint32_t directory_offset = Get32(end_record_, 16);
    if (Get16(end_record_, 4) != 0 || Get16(end_record_, 6) != 0 || Get16(end_record_, 8) != count)
        throw BadDocument("is a zip archive split over several disks");
    // These values mark fields whose real value stands in a ZIP64 record.
    if (count == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
        throw BadDocument("is a ZIP64 archive, which is not supported");
    if (count > limits_.MaxEntries)
        throw BadDocument("has " + std::to_string(count) + " entries, more than " +
                          std::to_string(limits_.MaxEntries) + " a document may have");
    if (std::uint64_t{directory_offset} + directory_size > end_offset)
        throw BadDocument("is a damaged zip archive (directory out of place)");
    if (zip_get_num_entries(zip_->archive, 0) != static_cast<zip_int64_t>(count))
        throw BadDocument("is a damaged zip archive (entry count)");

    const std::string directory = ReadRange(directory_offset, directory_size);
    std::uint64_t total = 0;
    std::size_t at = 0;
    entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + kCentralFixed > directory.size() || Get32(directory, at) != kCentralSignature)
            throw BadDocument("is a damaged zip archive (directory entry " + std::to_string(i + 1) + ")");
        // Name, extra field and comment follow the 46 fixed bytes, and their three lengths give
        // the step to the next record.
        const std::size_t record_size =
            kCentralFixed + Get16(directory, at + 28) + Get16(directory, at + 30) + Get16(directory, at + 32);
        if (at + record_size > directory.size())
            throw BadDocument("is a damaged zip archive (directory entry " + std::to_string(i + 1) + ")");
        TZipEntry e;
        e.CentralRecord = directory.substr(at, record_size);
        e.Name = directory.substr(at + kCentralFixed, Get16(directory, at + 28));
        e.Flags = Get16(directory, at + 8);
        e.Method = Get16(directory, at + 10);
        e.CompressedSize = Get32(directory, at + 20);
        e.Size = Get32(directory, at + 24);
        e.LocalOffset = Get32(directory, at + 42);
        at += record_size;

        if (e.Flags & kFlagEncrypted)
            throw BadDocument("is protected by a password; remove the password in the office program first");
        if (UnsafeName(e.Name)) throw BadDocument("has an entry with an unsafe name (\"" + e.Name + "\")");
        // Read asks libzip by index while Rewrite uses the offsets parsed here, so both must see
        // the same entry at i. The comparison also refuses a name with a zero byte inside, since
        // libzip's name ends there as a C string.
        const char* libzip_name = zip_get_name(zip_->archive, i, ZIP_FL_ENC_RAW);
        if (!libzip_name || e.Name != libzip_name) throw BadDocument("is a damaged zip archive (entry names)");
        total += e.Size;
        if (total > limits_.MaxTotalSize) throw BadDocument("unpacks to more than a document may hold (zip bomb?)");
        // An entry of 2097152 bytes packed into 10000 gives 209 and is refused at the default
        // ratio of 200. The maximum with 1 avoids dividing by zero.
        if (e.Size > limits_.RatioFloor && e.Size / std::max<std::uint64_t>(e.CompressedSize, 1) > limits_.MaxRatio)
            throw BadDocument("has an entry packed beyond any document's ratio (zip bomb?)");

        const std::string local = ReadRange(e.LocalOffset, kLocalFixed);
        if (Get32(local, 0) != kLocalSignature) throw BadDocument("is a damaged zip archive (entry header)");
        // The name and extra lengths come from the local header, as they may differ from those in
        // the directory. With offset 0, a name of 19 bytes, no extra field and 400 packed bytes
        // the data ends at 449.
        std::uint64_t data_end = e.LocalOffset + kLocalFixed + Get16(local, 26) + Get16(local, 28) + e.CompressedSize;
        if (data_end > directory_offset) throw BadDocument("is a damaged zip archive (entry out of place)");
        if (Get16(local, 6) & kFlagDescriptor) {
            const std::string probe = ReadRange(data_end, 4);
            // A descriptor is 12 bytes of checksum and sizes, with an optional signature of 4
            // bytes in front.
            data_end += Get32(probe, 0) == kDescriptorSignature ? 16 : 12;
            if (data_end > directory_offset) throw BadDocument("is a damaged zip archive (entry out of place)");
        }
        e.RawEnd = data_end;
        // The index is taken before the entry is added. For a repeated name the first entry stays
        // the one Find returns.
        by_name_.emplace(e.Name, entries_.size());
        entries_.push_back(std::move(e));
    }
}

std::optional<std::size_t> TZipPackage::Find(std::string_view name) const
{
    const auto it = by_name_.find(name);
    if (it == by_name_.end()) return std::nullopt;
    return it->second;
}

std::string TZipPackage::Read(std::size_t index) const
{
    // An index out of range throws std::out_of_range. The size limit is tested before the buffer
    // for the content is allocated.
    const TZipEntry& e = entries_.at(index);
    if (e.Size > limits_.MaxPartSize)
        throw BadDocument("has a part (\"" + e.Name + "\") larger than " +
                          std::to_string(limits_.MaxPartSize >> 20) + " MiB");
    zip_file_t* file = zip_fopen_index(zip_->archive, index, 0);
    if (!file) throw BadDocument("has a part that cannot be unpacked (\"" + e.Name + "\")");
    std::string content(static_cast<std::size_t>(e.Size), '\0');
    const zip_int64_t got = content.empty() ? 0 : zip_fread(file, content.data(), content.size());
    char extra = 0;
    // Reading past the declared size checks the data's end and its checksum.
    const zip_int64_t beyond = zip_fread(file, &extra, 1);
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(content.size()) || beyond != 0)
        throw BadDocument("has a damaged part (\"" + e.Name + "\")");
    return content;
}

// Includes bytes that belong to no entry, which Rewrite would leave out.
bool TZipPackage::CopyUnchanged(const TByteSink& write) const
{
    return CopyRange(0, file_size_, write);
}

// Entries go out in directory order, and put counts the bytes so that written is always the offset
// of the next one. Indices in replaced that match no entry are ignored. After false or an
// exception, part of the archive may already have been written, so the caller has to discard the
// output.
bool TZipPackage::Rewrite(const std::map<std::size_t, std::string>& replaced, const TByteSink& write) const
{
    std::uint64_t written = 0;
    auto put = [&](std::string_view bytes) {
        written += bytes.size();
        return write(bytes);
    };
    std::string directory;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TZipEntry& e = entries_[i];
        std::string record = e.CentralRecord;
        if (written > std::numeric_limits<std::uint32_t>::max())
            throw std::runtime_error("the new document would need ZIP64");
        Put32(record, 42, static_cast<std::uint32_t>(written));
        const auto change = replaced.find(i);
        if (change == replaced.end()) {
            if (!CopyRange(e.LocalOffset, e.RawEnd - e.LocalOffset, put)) return false;
        } else {
            const std::string& content = change->second;
            // A replaced entry packed by a method other than stored is deflated, whatever the
            // method was.
            const std::uint16_t method = e.Method == kStored ? kStored : kDeflated;
            const std::string packed = method == kStored ? std::string() : Deflate(content);
            const std::string_view data = method == kStored ? std::string_view(content) : std::string_view(packed);
            const std::uint32_t crc = static_cast<std::uint32_t>(
                crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()),
                      static_cast<uInt>(content.size())));
            if (content.size() > std::numeric_limits<std::uint32_t>::max())
                throw std::runtime_error("the new document would need ZIP64");
            std::string local = ReadRange(e.LocalOffset, kLocalFixed);
            local += ReadRange(e.LocalOffset + kLocalFixed, std::uint64_t{Get16(local, 26)} + Get16(local, 28));
            // From the flags to the sizes both headers have the same layout, but the central one
            // starts 2 bytes later: the checksum is at 14 in the local header and at 16 in the
            // central one. The descriptor flag is cleared because the sizes now stand in the
            // header and no descriptor is written after the data.
            for (auto [bytes, at] : {std::pair{&local, std::size_t{0}}, std::pair{&record, std::size_t{2}}}) {
                std::string& b = *bytes;
                Put16(b, at + 6, Get16(b, at + 6) & ~kFlagDescriptor);
                Put16(b, at + 8, method);
                Put32(b, at + 14, crc);
                Put32(b, at + 18, static_cast<std::uint32_t>(data.size()));
                Put32(b, at + 22, static_cast<std::uint32_t>(content.size()));
            }
            if (!put(local) || !put(data)) return false;
        }
        directory += record;
    }
    std::string end = end_record_;
    // The entry counts and the comment still hold, as entries are neither added nor dropped.
    // written is still the directory's offset here, since the directory is put out only in the
    // return statement.
    Put32(end, 12, static_cast<std::uint32_t>(directory.size()));
    if (written > std::numeric_limits<std::uint32_t>::max()) throw std::runtime_error("the new document would need ZIP64");
    Put32(end, 16, static_cast<std::uint32_t>(written));
    return put(directory) && put(end);
}

}  // namespace tarvolino
