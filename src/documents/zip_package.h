// An office document's package: a zip archive read with limits against hostile input,
// and written anew with only the changed entries replaced, every other entry copied as
// its raw bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// Input that cannot be read as a document; the message says why, for the user.
class BadDocument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPackageLimits {
    std::size_t MaxEntries = 20000;
    std::uint64_t MaxTotalSize = std::uint64_t{2} << 30;  // uncompressed, all entries
    std::uint64_t MaxPartSize = std::uint64_t{256} << 20;  // one entry read
    // An entry larger than RatioFloor may not grow more than MaxRatio times its packed size.
    std::uint64_t RatioFloor = std::uint64_t{1} << 20;
    std::uint64_t MaxRatio = 200;
};

struct TZipEntry {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint64_t CompressedSize = 0;
    std::uint16_t Method = 0;
    std::uint16_t Flags = 0;
    std::uint64_t LocalOffset = 0;
    std::uint64_t RawEnd = 0;     // after its data and data descriptor
    std::string CentralRecord;    // its central directory record as it stands
};

class TZipPackage {
public:
    // Throws BadDocument for a damaged, encrypted or hostile archive.
    explicit TZipPackage(const std::filesystem::path& path, TPackageLimits limits = {});
    // The same for an archive held in memory (read from a pipe).
    struct InMemory {
        std::string Bytes;
    };
    explicit TZipPackage(InMemory archive, TPackageLimits limits = {});
    ~TZipPackage();
    TZipPackage(const TZipPackage&) = delete;
    TZipPackage& operator=(const TZipPackage&) = delete;

    const std::vector<TZipEntry>& Entries() const noexcept { return entries_; }
    std::optional<std::size_t> Find(std::string_view name) const;
    // The entry's content; throws BadDocument when it cannot be read.
    std::string Read(std::size_t index) const;

    // The archive with the given entries' contents replaced: unchanged entries keep
    // their raw bytes, order and compression; a replaced one keeps its method (stored
    // or deflated). Written piece by piece to write, which returns false on failure.
    using TByteSink = std::function<bool(std::string_view)>;
    bool Rewrite(const std::map<std::size_t, std::string>& replaced, const TByteSink& write) const;
    // The archive as it stands.
    bool CopyUnchanged(const TByteSink& write) const;

    // Whether the bytes begin like a zip archive.
    static bool LooksLikeZip(std::string_view head) noexcept;

private:
    void ReadDirectory();
    std::string ReadRange(std::uint64_t from, std::uint64_t length) const;
    bool CopyRange(std::uint64_t from, std::uint64_t length, const TByteSink& write) const;

    std::filesystem::path path_;
    TPackageLimits limits_;
    std::uint64_t file_size_ = 0;
    std::vector<TZipEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> by_name_;
    std::string end_record_;  // end of central directory record, comment included
    struct ZipHandle;
    std::unique_ptr<ZipHandle> zip_;
};

}  // namespace tarvolino
