// What a headless service was asked to do, kept for tests to inspect: only the newest
// records, so that a long-running native program does not grow with every message box,
// help request or opened address.
#pragma once

#include <cstddef>
#include <vector>

namespace tarvolino {

// At least this many of the newest records are kept, never more than twice as many.
inline constexpr std::size_t kKeptRecords = 256;

template <class Record>
void KeepRecord(std::vector<Record>& records, Record record)
{
    if (records.size() >= 2 * kKeptRecords)
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(records.size() - kKeptRecords + 1));
    records.push_back(std::move(record));
}

}  // namespace tarvolino
