// Loading a journal of a million lines and reading every line into a JournalRecord: the
// throughput, and the memory the loaded list needs over the file's own size, for the same journal
// saved in Shift-JIS and in UTF-8 (which is checked to be UTF-8 as it is loaded). The run reads
// the whole journal into its records before the first record is entered; side by side with it,
// the reading as the run did it before, one record at a time into texts of its own, just before
// each record was entered.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "run/journal_record.h"
#include "simulated/simulated_system.h"
#include "text/string_list.h"

// Heap bytes in use and their high-water mark, counted by replacing the global operator new.
namespace {
// Plain counters: the benchmarks run on one thread.
std::size_t heapInUse = 0;
std::size_t heapPeak = 0;

// Each block carries its size in front, so that freeing it needs no query of the allocator.
constexpr std::size_t header = alignof(std::max_align_t);

void* countedAlloc(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    heapInUse += size;
    if (heapInUse > heapPeak) heapPeak = heapInUse;
    return block + header;
}

void countedFree(void* pointer) noexcept {
    if (!pointer) return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - header;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    heapInUse -= size;
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void operator delete(void* block) noexcept { countedFree(block); }
void operator delete[](void* block) noexcept { countedFree(block); }
void operator delete(void* block, std::size_t) noexcept { countedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { countedFree(block); }

namespace {

constexpr int journalLines = 1'000'000;
const std::string journalPath = "C:\\Zorvel\\journal.txt";

enum class Saved { shiftJis, utf8 };

// About 50 bytes a line in Shift-JIS (60 in UTF-8): two counts, three texts of varying length,
// CR LF.
std::string makeJournalText(Saved saved) {
    const char* const shiftJisNames[] = {"\x8e\x64\x93\xfc", "\x94\x84\x8f\xe3\x8d\x82",
                                         "\x8c\xbb\x8b\xe0\x8e\x78\x95\xa5\x82\xa2", "ABC"};
    const char* const utf8Names[] = {"仕入", "売上高", "現金支払い", "ABC"};
    const char* const* const names = saved == Saved::utf8 ? utf8Names : shiftJisNames;
    std::string journal;
    journal.reserve(std::size_t{journalLines} * 52);
    for (int i = 0; i < journalLines; ++i) {
        journal += std::to_string(i % 17);
        journal += '\t';
        journal += std::to_string(i % 5);
        journal += '\t';
        journal += names[i % 4];
        journal += " No.";
        journal += std::to_string(i);
        journal += '\t';
        journal += names[(i + 1) % 4];
        journal += "\t2024/01/";
        journal += std::to_string(10 + i % 20);
        journal += " memo text";
        journal += "\r\n";
    }
    return journal;
}

const std::string& journalText(Saved saved = Saved::shiftJis) {
    static const std::string shiftJis = makeJournalText(Saved::shiftJis);
    static const std::string utf8 = makeJournalText(Saved::utf8);
    return saved == Saved::utf8 ? utf8 : shiftJis;
}

long maxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads every line as the run did before it read the journal whole: one record at a time, its
// texts copied into the storage of one record that is used again for the next line. The sum
// keeps the work from being optimised away.
std::int64_t readRecordByRecord(const TStringList& lines) {
    std::int64_t sum = 0;
    std::string firstText, secondText, thirdText;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const JournalRecord record = readJournalRecord(lines.Strings(i));
        firstText.assign(record.firstText);
        secondText.assign(record.secondText);
        thirdText.assign(record.thirdText);
        sum += record.firstDownCount + record.secondDownCount +
               static_cast<std::int64_t>(thirdText.size());
    }
    return sum;
}

// Reads the journal whole, as the run does now, and then every record as the run enters it.
std::int64_t readWholeThenEnter(const TStringList& lines) {
    const std::vector<JournalRecord> records = readJournal(lines);
    std::int64_t sum = 0;
    for (const JournalRecord& record : records) {
        sum += record.firstDownCount + record.secondDownCount +
               static_cast<std::int64_t>(record.thirdText.size());
    }
    return sum;
}

void reportMemory(benchmark::State& state, std::size_t baseline, std::size_t loadedPeak,
                  std::size_t readPeak, Saved saved = Saved::shiftJis) {
    const double fileBytes = static_cast<double>(journalText(saved).size());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["load_peak_x_file"] = static_cast<double>(loadedPeak - baseline) / fileBytes;
    state.counters["run_peak_x_file"] = static_cast<double>(readPeak - baseline) / fileBytes;
    state.counters["maxrss_MB"] = static_cast<double>(maxResidentKiB()) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(journalText(saved).size()));
}

// The journal as the run reads it: from the (simulated) file system, split, every record cut,
// either way.
template <std::int64_t (*read)(const TStringList&)>
void loadJournalFileAndRead(benchmark::State& state, Saved saved = Saved::shiftJis) {
    sim::reset();
    sim::setTracing(false);
    sim::addFile(journalPath, journalText(saved));
    std::size_t baseline = 0, loadedPeak = 0, readPeak = 0;
    for (auto _ : state) {
        baseline = heapInUse;
        heapPeak = baseline;
        TStringList lines;
        lines.LoadFromFile(sim::utf16(journalPath));
        loadedPeak = heapPeak;
        if (lines.CodePage() != (saved == Saved::utf8 ? CP_UTF8 : CP_ACP)) {
            state.SkipWithError("the journal was not read in the encoding it was saved in");
        }
        benchmark::DoNotOptimize(read(lines));
        readPeak = heapPeak;
    }
    reportMemory(state, baseline, loadedPeak, readPeak, saved);
    sim::reset();
}

void BM_LoadJournalAndReadRecordByRecord(benchmark::State& state) {
    loadJournalFileAndRead<readRecordByRecord>(state);
}
BENCHMARK(BM_LoadJournalAndReadRecordByRecord)->Unit(benchmark::kMillisecond);

void BM_LoadJournalAndReadItWhole(benchmark::State& state, Saved saved) {
    loadJournalFileAndRead<readWholeThenEnter>(state, saved);
}
BENCHMARK_CAPTURE(BM_LoadJournalAndReadItWhole, shift_jis, Saved::shiftJis)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadJournalAndReadItWhole, utf8, Saved::utf8)->Unit(benchmark::kMillisecond);

// Splitting alone (with the check of the encoding), from a text handed over in memory.
void BM_SplitJournalText(benchmark::State& state, Saved saved) {
    std::size_t baseline = 0, loadedPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = journalText(saved);
        state.ResumeTiming();
        baseline = heapInUse;
        heapPeak = baseline;
        TStringList lines;
        lines.SetText(std::move(text));
        loadedPeak = heapPeak;
        benchmark::DoNotOptimize(lines.Count());
    }
    reportMemory(state, baseline, loadedPeak, loadedPeak, saved);
}
BENCHMARK_CAPTURE(BM_SplitJournalText, shift_jis, Saved::shiftJis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitJournalText, utf8, Saved::utf8)->Unit(benchmark::kMillisecond);

// Reading the whole journal into its records, from a list that is already loaded.
void BM_ReadJournalRecords(benchmark::State& state) {
    TStringList lines;
    lines.SetText(journalText());
    for (auto _ : state) benchmark::DoNotOptimize(readWholeThenEnter(lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(journalText().size()));
}
BENCHMARK(BM_ReadJournalRecords)->Unit(benchmark::kMillisecond);

}  // namespace
