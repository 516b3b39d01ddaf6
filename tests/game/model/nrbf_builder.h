/*
 * Appends primitive values and whole records to a byte vector, and returns the builder from each
 * call so that calls chain in stream order. Ids, references and counts go out as given, without a
 * check, which lets a test build broken streams as easily as good ones. After a class record the
 * caller must supply the member values it announces, and End closes the stream.
 */
#pragma once
// Hand-made MS-NRBF streams for the save reader's tests: each test lays out the records it needs, in
// whatever order and encoding it wants to check.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing_nrbf {

inline constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

class Nrbf {
  public:
    Nrbf& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Nrbf& I32(int32_t v) {
        // Lowest byte first. The cast to unsigned keeps the bit pattern, so -1 gives four FF
        // bytes.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Nrbf& I64(uint64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Nrbf& Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // The length goes out in groups of seven bits, lowest first, with the top bit set while
        // more follow: 200 becomes C8 01. An empty string still gets its one zero byte.
        do {
            uint8_t x = n & 0x7F;
            n >>= 7;
            if (n) x |= 0x80;
            b.push_back(x);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }

    Nrbf& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Nrbf& Library(int32_t id = 2) { return U8(12).I32(id).Str(kLibrary); }

    // The SaveFileList class record with its types; the member values follow.
    Nrbf& RecordClass(int32_t id = 1, int32_t library = 2) {
        U8(5).I32(id).Str("SaveFileList").I32(6);
        for (auto name :
             {"CharacterNumber", "CharacterLevelNumber", "Coins", "LevelNumber", "ChapterNumber", "oldTime"})
            Str(name);
        // One kind byte per member, then the details in the same order: a class name for each 3, a
        // primitive code for each 0.
        U8(3).U8(3).U8(3).U8(0).U8(0).U8(0);
        Str(kList).Str(kList).Str(kList).U8(8).U8(8).U8(13);
        return I32(library);
    }
    Nrbf& Ref(int32_t id) { return U8(9).I32(id); }
    Nrbf& Null() { return U8(10); }
    Nrbf& Ints(int32_t level, int32_t chapter, uint64_t time) { return I32(level).I32(chapter).I64(time); }

    // A list with its full type record; ListById reuses an earlier layout.
    Nrbf& ListClass(int32_t id, int32_t items, int32_t size, int32_t version = 0) {
        U8(4).I32(id).Str(kList).I32(3).Str("_items").Str("_size").Str("_version");
        U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
        return Ref(items).I32(size).I32(version);
    }
    // Metadata is the id of an object whose class record already gave names and types, so only
    // values follow.
    Nrbf& ListById(int32_t id, int32_t metadata, int32_t items, int32_t size) {
        return U8(1).I32(id).I32(metadata).Ref(items).I32(size).I32(0);
    }
    Nrbf& Array(int32_t id, const std::vector<int32_t>& values) {
        U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(8);
        for (int32_t v : values) I32(v);
        return *this;
    }
    Nrbf& End() { return U8(11); }

    std::vector<uint8_t> b;
};

}  // namespace game::testing_nrbf
