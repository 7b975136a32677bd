#include "platform/callsite.h"

#include <cstring>

#ifdef __SEH__  // whose tables this does not read

bool tempera::canthrowfrom(uintptr_t) { return false; }

#else

// The unwinder's own lookup of a frame description; its header does not declare it.
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
extern "C" const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);

namespace tempera {
namespace {

constexpr uint8_t omitted = 0xFF;

// Walks the encodings of the unwind tables and of the exception tables that follow them.
class tablereader {
 public:
  tablereader(const uint8_t* at, const dwarf_eh_bases& bases) : at_(at), bases_(bases) {}

  const uint8_t* position() const { return at_; }
  void skip(uint64_t bytes) { at_ += bytes; }

  uint8_t byte() { return *at_++; }

  template <class T>
  T fixed() {
    T value;
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  uint64_t unsignedleb() {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t next = byte();
      if (shift < 64) value |= uint64_t(next & 0x7F) << shift;
      if ((next & 0x80) == 0) return value;
    }
  }

  int64_t signedleb() {
    uint64_t value = 0;
    int shift = 0;
    uint8_t next = 0;
    do {
      next = byte();
      if (shift < 64) value |= uint64_t(next & 0x7F) << shift;
      shift += 7;
    } while ((next & 0x80) != 0);
    if (shift < 64 && (next & 0x40) != 0) value |= ~uint64_t(0) << shift;
    return int64_t(value);
  }

  // A value in one of the pointer encodings; 0 for an omitted one.
  uintptr_t encoded(uint8_t encoding) {
    if (encoding == omitted) return 0;
    const uint8_t* field = at_;
    uintptr_t value = 0;
    switch (encoding & 0x0F) {
      case 0x00:
        value = fixed<uintptr_t>();
        break;
      case 0x01:
        value = uintptr_t(unsignedleb());
        break;
      case 0x02:
        value = fixed<uint16_t>();
        break;
      case 0x03:
        value = fixed<uint32_t>();
        break;
      case 0x04:
        value = uintptr_t(fixed<uint64_t>());
        break;
      case 0x09:
        value = uintptr_t(signedleb());
        break;
      case 0x0A:
        value = uintptr_t(fixed<int16_t>());
        break;
      case 0x0B:
        value = uintptr_t(fixed<int32_t>());
        break;
      case 0x0C:
        value = uintptr_t(fixed<int64_t>());
        break;
      default:
        return 0;
    }
    if (value == 0) return 0;
    switch (encoding & 0x70) {
      case 0x10:
        value += uintptr_t(field);
        break;
      case 0x20:
        value += uintptr_t(bases_.tbase);
        break;
      case 0x30:
        value += uintptr_t(bases_.dbase);
        break;
      case 0x40:
        value += uintptr_t(bases_.func);
        break;
      default:
        break;
    }
    if ((encoding & 0x80) != 0) value = *reinterpret_cast<const uintptr_t*>(value);
    return value;
  }

 private:
  const uint8_t* at_;
  const dwarf_eh_bases& bases_;
};

struct framedescription {
  const uint8_t* exceptiontable = nullptr;  // null for a function that releases nothing
  bool readable = false;
};

// The exception table of the function that holds `pc`, from its frame description and the
// common information that this shares with others.
framedescription describe(const uint8_t* fde, const dwarf_eh_bases& bases) {
  tablereader entry(fde, bases);
  if (entry.fixed<uint32_t>() == 0xFFFFFFFF) return {};  // 64-bit tables are not made for code
  const uint8_t* cieoffset = entry.position();
  tablereader common(cieoffset - entry.fixed<uint32_t>(), bases);
  common.skip(8);  // length and identifier
  common.byte();   // version
  const auto* augmentation = reinterpret_cast<const char*>(common.position());
  common.skip(std::strlen(augmentation) + 1);
  if (augmentation[0] != 'z') return {.readable = augmentation[0] == '\0'};
  common.unsignedleb();  // code alignment
  common.signedleb();    // data alignment
  common.unsignedleb();  // return address register
  common.unsignedleb();  // length of what follows
  uint8_t tableencoding = omitted;
  uint8_t addressencoding = 0;
  for (const char* letter = augmentation + 1; *letter != '\0'; ++letter) {
    if (*letter == 'P') {
      const uint8_t encoding = common.byte();
      common.encoded(uint8_t(encoding & 0x7F));  // the personality, not followed
    } else if (*letter == 'L') {
      tableencoding = common.byte();
    } else if (*letter == 'R') {
      addressencoding = common.byte();
    } else if (*letter != 'S' && *letter != 'B') {
      return {};
    }
  }
  entry.encoded(addressencoding);                  // start
  entry.encoded(uint8_t(addressencoding & 0x0F));  // length
  entry.unsignedleb();
  const auto table = reinterpret_cast<const uint8_t*>(entry.encoded(tableencoding));
  return {table, true};
}

}  // namespace

bool canthrowfrom(uintptr_t returnaddress) {
  const uintptr_t pc = returnaddress - 1;  // the call, as the unwinder looks it up
  dwarf_eh_bases bases{};
  const auto* fde =
      static_cast<const uint8_t*>(_Unwind_Find_FDE(reinterpret_cast<void*>(pc), &bases));
  if (fde == nullptr) return false;
  const framedescription frame = describe(fde, bases);
  if (!frame.readable) return false;
  if (frame.exceptiontable == nullptr) return true;

  // A call that the table does not list cannot throw, and raising there would end the process.
  tablereader table(frame.exceptiontable, bases);
  const uint8_t landingencoding = table.byte();
  table.encoded(landingencoding);
  if (table.byte() != omitted) table.unsignedleb();  // the types that handlers catch
  const uint8_t siteencoding = table.byte();
  const uint64_t length = table.unsignedleb();
  const uint8_t* end = table.position() + length;
  const uintptr_t offset = pc - uintptr_t(bases.func);
  while (table.position() < end) {
    const uintptr_t start = table.encoded(uint8_t(siteencoding & 0x0F));
    const uintptr_t size = table.encoded(uint8_t(siteencoding & 0x0F));
    table.encoded(uint8_t(siteencoding & 0x0F));  // landing pad
    table.unsignedleb();                          // action
    if (offset - start < size) return true;
  }
  return false;
}

}  // namespace tempera

#endif
