// SPDX-License-Identifier: MIT
#include "JsonLines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "Streams.h"
#include "Texts.h"

namespace {

using Adapter = nlohmann::detail::output_adapter_protocol<char>;

// The serializer takes its output as a shared pointer; these adapters live
// on the stack or in static storage, so the pointer owns nothing, and making
// it allocates nothing.
nlohmann::detail::output_adapter_t<char> Borrowed(Adapter& adapter) {
  return {std::shared_ptr<Adapter>(), &adapter};
}

// Passes the serializer's output on to a sink, with U+0080 ... U+009F
// written as "\u0080" ... "\u009f". The output is valid UTF-8, since every
// byte of a text that is none became U+FFFD: a byte C2 always leads a
// two-byte sequence, and C2 80 ... C2 9F are exactly those code points. JSON's
// own syntax is ASCII, so they stand in strings, where the escape means the
// same character.
template <typename Sink>
class TC1Escaping final : public Adapter {
 public:
  explicit TC1Escaping(Sink& sink) : sink_(sink) {}

  void write_character(char c) override { write_characters(&c, 1); }

  void write_characters(const char* bytes, std::size_t length) override {
    std::string_view rest(bytes, length);
    // A sequence may be split between two writes.
    if (leadHeld_ && !rest.empty()) {
      leadHeld_ = false;
      PutSecond(rest.front());
      rest.remove_prefix(1);
    }
    while (!rest.empty()) {
      const std::size_t lead = rest.find('\xC2');
      sink_.Put(rest.substr(0, lead));
      if (lead == std::string_view::npos) return;
      if (lead + 1 == rest.size()) {
        leadHeld_ = true;
        return;
      }
      PutSecond(rest[lead + 1]);
      rest.remove_prefix(lead + 2);
    }
  }

 private:
  void PutSecond(char second) {
    constexpr char kDigits[] = "0123456789abcdef";
    const auto code = static_cast<unsigned char>(second);
    if (code <= 0x9F) {
      const std::array<char, 6> escaped = {
          '\\', 'u', '0', '0', kDigits[code >> 4], kDigits[code & 0xF]};
      sink_.Put({escaped.data(), escaped.size()});
    } else {
      const std::array<char, 2> pair = {'\xC2', second};
      sink_.Put({pair.data(), pair.size()});
    }
  }

  Sink& sink_;
  bool leadHeld_ = false;
};

struct TStringSink {
  std::string& out;
  void Put(std::string_view bytes) const { out.append(bytes); }
};

using Record = nlohmann::ordered_json;

}  // namespace

void AppendJsonLine(const Record& record, std::string& out) {
  TStringSink sink{out};
  TC1Escaping escaping(sink);
  nlohmann::detail::serializer<Record> serializer(Borrowed(escaping), ' ',
                                                  Record::error_handler_t::replace);
  serializer.dump(record, false, false, 0);
  out += '\n';
}

namespace {

// The line of a text for which memory ran out is made without the heap:
// the serializer and the string it escapes take their few blocks, once,
// from an arena in static storage. Its string holds the text a piece at a
// time, as many bytes as fit into the room reserved for it.
constexpr std::size_t kPieceBytes = 2048;
// The serializer's indentation (512 bytes), the string and its room, and
// their alignment.
constexpr std::size_t kArenaBytes = 4096;

alignas(std::max_align_t) std::array<std::byte, kArenaBytes> arena;
std::size_t arenaUsed = 0;

// Blocks are never given back: what takes them lives as long as pell.
template <typename T>
struct TArenaAllocator {
  using value_type = T;

  TArenaAllocator() = default;
  template <typename Other>
  explicit(false) TArenaAllocator(const TArenaAllocator<Other>& /*other*/) noexcept {}

  T* allocate(std::size_t count) {
    const std::size_t start = (arenaUsed + alignof(T) - 1) / alignof(T) * alignof(T);
    if (start > kArenaBytes || count > (kArenaBytes - start) / sizeof(T)) throw std::bad_alloc();
    arenaUsed = start + count * sizeof(T);
    return reinterpret_cast<T*>(arena.data() + start);
  }
  void deallocate(T* /*block*/, std::size_t /*count*/) noexcept {}

  friend bool operator==(const TArenaAllocator& /*a*/, const TArenaAllocator& /*b*/) {
    return true;
  }
};

using ArenaString = std::basic_string<char, std::char_traits<char>, TArenaAllocator<char>>;
using ArenaJson = nlohmann::basic_json<std::map, std::vector, ArenaString, bool, std::int64_t,
                                       std::uint64_t, double, TArenaAllocator>;

// The text's line is collected in a buffer and written in blocks. The
// serializer writes each piece as a JSON string, between quotes; the pieces
// are joined into one string by writing each after the first over the
// closing quote of the one before, without its own opening quote.
class TLineBuffer {
 public:
  // The most one piece takes: six bytes for each of its bytes ("\u001b"),
  // and the quotes.
  static constexpr std::size_t kMostPieceBytes = 6 * kPieceBytes + 2;

  void Begin() {
    used_ = 0;
    skipQuote_ = false;
    error_ = 0;
  }
  void Put(std::string_view bytes) {
    if (skipQuote_ && !bytes.empty()) {
      skipQuote_ = false;
      bytes.remove_prefix(1);
    }
    std::memcpy(bytes_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // Room for the next piece; a piece after the first takes the place of the
  // closing quote before it.
  void BeginPiece(bool joined) {
    if (bytes_.size() - used_ < kMostPieceBytes) {
      const char last = bytes_[used_ - 1];
      Write(used_ - 1);
      bytes_[0] = last;
      used_ = 1;
    }
    if (joined) --used_;
    skipQuote_ = joined;
  }
  // Writes what is collected; 0 or the errno of the first failed write.
  int End() {
    Write(used_);
    return error_;
  }

 private:
  void Write(std::size_t count) {
    if (error_ == 0) error_ = WriteStandardOutput({bytes_.data(), count});
    used_ = 0;
  }

  std::array<char, 2 * kMostPieceBytes> bytes_{};
  std::size_t used_ = 0;
  bool skipQuote_ = false;
  int error_ = 0;
};

bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the text's next piece. It ends where escaping the pieces
// gives what escaping the whole text would: before a byte that is no
// continuation byte (a sequence broken there is broken either way), or
// after three continuation bytes, where any sequence before has ended. One
// of the four bytes before the room's end is such a place.
std::size_t PieceLength(std::string_view text) {
  if (text.size() <= kPieceBytes) return text.size();
  for (std::size_t end = kPieceBytes; end > kPieceBytes - 4; --end) {
    if (!IsContinuationByte(text[end])) return end;
  }
  return kPieceBytes;
}

class TOutOfMemoryLine {
 public:
  TOutOfMemoryLine()
      : piece_(ArenaString()),
        escaping_(buffer_),
        serializer_(Borrowed(escaping_), ' ', ArenaJson::error_handler_t::replace) {
    piece_.get_ref<ArenaString&>().reserve(kPieceBytes);
  }

  int Write(std::string_view text) {
    buffer_.Begin();
    buffer_.Put(kPrefix);
    bool joined = false;
    do {
      const std::size_t length = PieceLength(text);
      piece_.get_ref<ArenaString&>().assign(text.data(), length);
      buffer_.BeginPiece(joined);
      serializer_.dump(piece_, false, false, 0);
      text.remove_prefix(length);
      joined = true;
    } while (!text.empty());
    buffer_.Put(kSuffix);
    return buffer_.End();
  }

 private:
  // Around the text, the names and the box's text, which JSON does not escape.
  static constexpr auto kPrefix = cli_texts::Joined("{\"", json_names::kText, "\":");
  static constexpr auto kSuffix =
      cli_texts::Joined(",\"", json_names::kError, "\":\"", messages::kOutOfMemory, ".\"}\n");

  ArenaJson piece_;
  TLineBuffer buffer_;
  TC1Escaping<TLineBuffer> escaping_;
  nlohmann::detail::serializer<ArenaJson> serializer_;
};

}  // namespace

// The arena is sized for the blocks the line takes, once: the bad_alloc
// that it could throw when too small is a fault, which ends pell.
// NOLINTNEXTLINE(bugprone-exception-escape)
int WriteOutOfMemoryJson(std::string_view text) noexcept {
  static TOutOfMemoryLine line;
  return line.Write(text);
}
