// The offline dictionary: opening the file against reading its bytes, and
// looking words up (headwords, forms, phrases) against a hash map's find
// of the same keys. The file is the one the build made (VORBEL_DICT_FILE).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "dict/dictionary.h"
#include "dict/word_lookup.h"

namespace {

const std::vector<std::string> words = {
    "apple", "memory", "cancel", "went", "mice", "running", "applications", "take off", "as well as", "studies",
    "computer", "beautiful", "quickly", "xyzzy", "children", "stopped", "bigger", "look after", "window", "file",
};

const vorbel::Dictionary& dictionary() {
    static const vorbel::Dictionary opened = vorbel::Dictionary::open(VORBEL_DICT_FILE);
    return opened;
}

// Pages resident in this process, as the system counts them.
long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

// Run first, once, before any other allocation of the file's size: what
// the process's resident memory grows by when the dictionary is opened and
// kept, against the file's size.
void BM_ResidentGrowthOfOpening(benchmark::State& state) {
    for (auto _ : state) {
        const long before = resident_bytes();
        static const vorbel::Dictionary kept = vorbel::Dictionary::open(VORBEL_DICT_FILE);
        state.counters["resident_growth_bytes"] = static_cast<double>(resident_bytes() - before);
        state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(VORBEL_DICT_FILE));
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_ResidentGrowthOfOpening)->Iterations(1);

void BM_ReadFileBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream file(VORBEL_DICT_FILE, std::ios::binary);
        file.seekg(0, std::ios::end);
        std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
        file.seekg(0);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_OpenDictionary(benchmark::State& state) {
    for (auto _ : state) {
        vorbel::Dictionary opened = vorbel::Dictionary::open(VORBEL_DICT_FILE);
        if (!opened.usable()) state.SkipWithError("the dictionary file cannot be used");
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond);

void BM_LookUpWord(benchmark::State& state) {
    const vorbel::Dictionary& opened = dictionary();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorbel::look_up(opened, words[next]));
        next = (next + 1) % words.size();
    }
}
BENCHMARK(BM_LookUpWord);

// The baseline: a hash map of the same words already in memory.
void BM_HashMapFind(benchmark::State& state) {
    std::unordered_map<std::string, std::vector<std::string>> map;
    for (const std::string& word : words) {
        const std::vector<std::string_view> found = dictionary().equivalents(word);
        map[word] = std::vector<std::string>(found.begin(), found.end());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto found = map.find(words[next]);
        std::vector<std::string> copy = found == map.end() ? std::vector<std::string>{} : found->second;
        benchmark::DoNotOptimize(copy);
        next = (next + 1) % words.size();
    }
}
BENCHMARK(BM_HashMapFind);

void BM_ContentWordsOfASentence(benchmark::State& state) {
    const std::string sentence = "Recognition runs on this machine alone, with no account and no network at all.";
    for (auto _ : state) benchmark::DoNotOptimize(vorbel::content_word_matches(dictionary(), sentence));
}
BENCHMARK(BM_ContentWordsOfASentence);

}  // namespace
