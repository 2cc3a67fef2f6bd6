// Encoders on a full-screen image's worth of bytes (1920 x 1080 x 3 plus the
// BMP headers), each next to a memcpy of its output size so it can be read as
// a ratio to copying the same amount of memory; the digest and the code page
// conversion next to the library call they are built on.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>

#include "text/codepage.h"
#include "text/encoders.h"
#include "text/md5.h"
#include "text/unescape.h"

namespace {

constexpr std::size_t kImageBytes = 6220854;
constexpr std::size_t kBase64Bytes = (kImageBytes + 2) / 3 * 4;
constexpr std::size_t kPercentBytes = kBase64Bytes * 3;

const std::string& image_bytes() {
    static const std::string bytes = [] {
        std::string b(kImageBytes, '\0');
        unsigned state = 12345;
        for (char& c : b) {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 24);
        }
        return b;
    }();
    return bytes;
}

void copy_bytes(benchmark::State& state, std::size_t size) {
    std::string source(size, 'x');
    std::string target(size, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_memcpy_base64_output(benchmark::State& state) { copy_bytes(state, kBase64Bytes); }
BENCHMARK(BM_memcpy_base64_output)->Unit(benchmark::kMicrosecond);

void BM_base64_encode(benchmark::State& state) {
    const std::string& input = image_bytes();
    for (auto _ : state) {
        vorbel::Text text = vorbel::base64_encode(input);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBase64Bytes));
}
BENCHMARK(BM_base64_encode)->Unit(benchmark::kMicrosecond);

void BM_memcpy_url_output(benchmark::State& state) { copy_bytes(state, kPercentBytes); }
BENCHMARK(BM_memcpy_url_output)->Unit(benchmark::kMicrosecond);

// On the Base64 text of the image, as the recognition request sends it.
void BM_url_encode(benchmark::State& state) {
    const std::string input = vorbel::base64_encode(image_bytes());
    for (auto _ : state) {
        vorbel::Text text = vorbel::url_encode(input);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPercentBytes));
}
BENCHMARK(BM_url_encode)->Unit(benchmark::kMicrosecond);

// A translation request's signature text: application id, query, salt and
// key, 50 bytes.
const std::string signature_text = "2015063000000001Hello world\r\n1435660288key12345678";

void BM_md5_text_signature(benchmark::State& state) {
    for (auto _ : state) {
        vorbel::Text digest = vorbel::md5_text(signature_text);
        benchmark::DoNotOptimize(digest.data());
    }
}
BENCHMARK(BM_md5_text_signature);

// OpenSSL's one-shot digest of the same text, for comparison.
void BM_openssl_md5_one_shot(benchmark::State& state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        unsigned int length = 0;
        EVP_Digest(signature_text.data(), signature_text.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(BM_openssl_md5_one_shot);

// A translated text as the edit box hands it over: English lines with
// their Chinese translation, about 4,000 characters.
std::u16string panel_text() {
    std::u16string text;
    for (int i = 0; i < 60; ++i) {
        text += u"The quick brown fox jumps over the lazy dog.\r\n";
        text += u"\u654f\u6377\u7684\u68d5\u8272\u72d0\u72f8\u8df3\u8fc7\u4e86\u61d2\u72d7\u3002\r\n";
    }
    return text;
}

void BM_utf16_to_cp936_panel_text(benchmark::State& state) {
    const std::u16string text = panel_text();
    for (auto _ : state) {
        std::string bytes = vorbel::utf16_to_cp936(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_utf16_to_cp936_panel_text)->Unit(benchmark::kMicrosecond);

// One iconv call over the same text into a buffer that exists, with the
// converter opened beforehand: the least any conversion can cost.
void BM_iconv_one_call_panel_text(benchmark::State& state) {
    const std::u16string text = panel_text();
    iconv_t converter = iconv_open("CP936", "UTF-16LE");
    std::string out(text.size() * 2, '\0');
    for (auto _ : state) {
        char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
        std::size_t in_left = text.size() * 2;
        char* target = out.data();
        std::size_t target_left = out.size();
        iconv(converter, &in, &in_left, &target, &target_left);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    iconv_close(converter);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_iconv_one_call_panel_text)->Unit(benchmark::kMicrosecond);

// A long text in which every other character has no code page 936 form:
// the cost must stay linear in the length.
void BM_utf16_to_cp936_unmappable(benchmark::State& state) {
    std::u16string text;
    for (int i = 0; i < 100000; ++i) text += u"a\u0E01";
    for (auto _ : state) {
        std::string bytes = vorbel::utf16_to_cp936(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_utf16_to_cp936_unmappable)->Unit(benchmark::kMicrosecond);

// A translation as it is cut out of an answer: escaped Chinese, one line break.
void BM_unescape_text_translation(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\\u4f60\\u597d\\uff0c\\u4e16\\u754c";
    text += "\\n(\\u00e9) don't";
    for (auto _ : state) {
        vorbel::Text decoded = vorbel::unescape_text(text);
        benchmark::DoNotOptimize(decoded.data());
    }
}
BENCHMARK(BM_unescape_text_translation)->Unit(benchmark::kMicrosecond);

}  // namespace
