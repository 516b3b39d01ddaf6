/*
 * Checks the save writer byte for byte against streams built by hand, and the reader against
 * those, against layouts other writers may choose and against damaged input. SampleRecord supplies
 * a filled record, and Read turns a refused stream into a test failure with the reader's own error
 * text. The expected streams follow the writer's numbering: the record is 1, the library 2, then
 * come the lists in member order and after them their item arrays.
 */
#include "game/model/save_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/game/model/nrbf_builder.h"

namespace game {
namespace {

using testing_nrbf::Nrbf;

// The kind fills the top two bits of the 64-bit time value and the ticks the 62 bits below.
constexpr uint64_t kLocalKind = uint64_t{2} << 62;

// The three lists differ in content, so a mix-up between members shows. Each call makes new lists,
// so a test may change its own record freely.
SaveFileList SampleRecord() {
    SaveFileList r;
    r.CharacterNumber = MakeIntList({0, 2, 1});
    r.CharacterLevelNumber = MakeIntList({12, 3, 40});
    r.Coins = MakeIntList({5, 250, 999, 1, 0, 0, 7});
    r.LevelNumber = 4;
    r.ChapterNumber = 3;
    r.oldTime = {638400000000000000, DateTime::kLocal};
    return r;
}

SaveFileList Read(const std::vector<uint8_t>& bytes) {
    SaveReadResult result = ReadSaveFileBytes(bytes);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(result) << result.error;
    return result ? *result.record : SaveFileList{};
}

TEST(SaveWriter, StartsWithTheFixedHeaderAndLibrary) {
    const std::vector<uint8_t> bytes = WriteSaveFileBytes(SampleRecord());
    // Record type 0, root id 1, header id -1 and version 1.0: one byte and four integers make 17
    // bytes.
    const std::vector<uint8_t> header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_GE(bytes.size(), 40u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // Record type 12, id 2 and the name's length in one byte. The name therefore starts at 17 + 1
    // + 4 + 1 = 23.
    const std::vector<uint8_t> library = {0x0C, 0x02, 0x00, 0x00, 0x00, 70};
    EXPECT_TRUE(std::equal(library.begin(), library.end(), bytes.begin() + 17));
    EXPECT_EQ(std::string(bytes.begin() + 23, bytes.begin() + 23 + 70), testing_nrbf::kLibrary);
}

TEST(SaveWriter, WritesTheRecordSequenceForThreeDistinctLists) {
    const SaveFileList r = SampleRecord();
    Nrbf expected;
    expected.Header().Library().RecordClass().Ref(3).Ref(4).Ref(5).Ints(4, 3,
                                                                        kLocalKind | 638400000000000000);
    // Only the first list carries the full type record; lists 4 and 5 name it as their layout. The
    // arrays take the ids after the last list, 6 to 8.
    expected.ListClass(3, 6, 3).ListById(4, 3, 7, 3).ListById(5, 3, 8, 7);
    expected.Array(6, *r.CharacterNumber).Array(7, *r.CharacterLevelNumber).Array(8, *r.Coins).End();
    EXPECT_EQ(WriteSaveFileBytes(r), expected.b);
}

TEST(SaveWriter, EmptyListsShareOneItemsArrayOrHaveOneEach) {
    SaveFileList r;
    r.CharacterNumber = MakeIntList();
    r.CharacterLevelNumber = MakeIntList();
    r.Coins = MakeIntList();

    Nrbf shared;
    shared.Header().Library().RecordClass().Ref(3).Ref(4).Ref(5).Ints(0, 0, 0);
    // All three lists refer to array 6, which is written once with no elements.
    shared.ListClass(3, 6, 0).ListById(4, 3, 6, 0).ListById(5, 3, 6, 0).Array(6, {}).End();
    EXPECT_EQ(WriteSaveFileBytes(r, {.shareEmptyItems = true}), shared.b);

    Nrbf separate;
    separate.Header().Library().RecordClass().Ref(3).Ref(4).Ref(5).Ints(0, 0, 0);
    separate.ListClass(3, 6, 0)
        .ListById(4, 3, 7, 0)
        .ListById(5, 3, 8, 0)
        .Array(6, {})
        .Array(7, {})
        .Array(8, {})
        .End();
    EXPECT_EQ(WriteSaveFileBytes(r, {.shareEmptyItems = false}), separate.b);

    for (const auto& bytes : {shared.b, separate.b}) {
        const SaveFileList back = Read(bytes);
        for (const IntList& list : {back.CharacterNumber, back.CharacterLevelNumber, back.Coins}) {
            ASSERT_TRUE(list);
            EXPECT_TRUE(list->empty());
        }
        // Both lists are empty, so this compares the objects themselves and not their contents.
        EXPECT_NE(back.CharacterNumber, back.Coins) << "distinct lists stay distinct objects";
    }
}

TEST(SaveWriter, OneListInTwoMembersIsWrittenOnceAndReadAsOne) {
    SaveFileList r = SampleRecord();
    r.CharacterLevelNumber = r.CharacterNumber;
    Nrbf expected;
    // Two members refer to list 3, so Coins becomes list 4 and the arrays move up to ids 5 and 6.
    expected.Header().Library().RecordClass().Ref(3).Ref(3).Ref(4).Ints(4, 3,
                                                                        kLocalKind | 638400000000000000);
    expected.ListClass(3, 5, 3).ListById(4, 3, 6, 7).Array(5, *r.CharacterNumber).Array(6, *r.Coins).End();
    EXPECT_EQ(WriteSaveFileBytes(r), expected.b);
    const SaveFileList back = Read(expected.b);
    EXPECT_EQ(back.CharacterNumber, back.CharacterLevelNumber);
}

TEST(SaveRoundTrip, KeepsEveryField) {
    // Covers the lowest and the highest tick count and the kinds 0, 1 and 2, since ticks and kind
    // share one value in the file.
    for (const DateTime time : {DateTime{0, 0}, DateTime{638400000000000000, 1}, DateTime{1, 2},
                                DateTime{DateTime::kMaxTicks, 2}}) {
        SaveFileList r = SampleRecord();
        r.oldTime = time;
        r.LevelNumber = -7;
        r.Coins->push_back(-1);
        const SaveFileList back = Read(WriteSaveFileBytes(r));
        EXPECT_TRUE(SameContent(back, r));
        EXPECT_EQ(back.oldTime.ticks, time.ticks);
        EXPECT_EQ(back.oldTime.kind, time.kind);
    }
}

TEST(SaveRoundTrip, AbsentListsAreWrittenAsNullAndReadAsAbsent) {
    SaveFileList r = SampleRecord();
    r.CharacterLevelNumber = nullptr;
    const SaveFileList back = Read(WriteSaveFileBytes(r));
    EXPECT_FALSE(back.CharacterLevelNumber);
    // SameContent has to count two absent lists as equal for this to hold.
    EXPECT_TRUE(SameContent(back, r));
}

TEST(SaveRecordProblem, RefusesTimesOutsideTheCalendar) {
    SaveFileList r = SampleRecord();
    EXPECT_EQ(SaveRecordProblem(r), "");
    r.oldTime.ticks = -1;
    EXPECT_NE(SaveRecordProblem(r), "");
    r.oldTime = {DateTime::kMaxTicks + 1, 2};
    EXPECT_NE(SaveRecordProblem(r), "");
    // Kind 4 needs three bits, but the file has only two for it.
    r.oldTime = {0, 4};
    EXPECT_NE(SaveRecordProblem(r), "");
}

// The writer refuses exactly the records whose bytes the reader would refuse as too large.
TEST(SaveRecordProblem, TheWriterAndTheReaderShareOneSizeLimit) {
    SaveFileList r = SampleRecord();
    r.Coins = MakeIntList({1});
    const size_t oneItem = WriteSaveFileBytes(r).size();
    // An item takes 4 bytes, so oneItem - 4 is the size of everything else. The division rounds
    // down, leaving at most three bytes unused; the two assertions on the size confirm that one
    // more item would pass the limit.
    const size_t most = (kMaxSaveFileBytes - (oneItem - 4)) / 4;  // items that still fit
    r.Coins->assign(most, 7);
    const std::vector<uint8_t> fits = WriteSaveFileBytes(r);
    ASSERT_LE(fits.size(), kMaxSaveFileBytes);
    ASSERT_GT(fits.size() + 4, kMaxSaveFileBytes);
    EXPECT_EQ(SaveRecordProblem(r), "");
    EXPECT_TRUE(ReadSaveFileBytes(fits)) << ReadSaveFileBytes(fits).error;

    r.Coins->push_back(7);
    EXPECT_NE(SaveRecordProblem(r).find("larger than 4194304 bytes"), std::string::npos);
    EXPECT_FALSE(ReadSaveFileBytes(WriteSaveFileBytes(r)));
}

TEST(DateTime, LocalFromCountsTicksSinceYearOneInLocalTime) {
    // LocalFrom depends on the zone of the process, and tzset makes the C library take up the
    // changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2024-01-01 00:00:00 UTC.
    const auto newYear = std::chrono::system_clock::time_point(std::chrono::seconds(1704067200));
    // A tick is 100 ns. From year 1 to 1970 there are 62135596800 s; adding 1704067200 gives
    // 63839664000 s, times 10000000 ticks.
    EXPECT_EQ(DateTime::LocalFrom(newYear), (DateTime{638396640000000000, DateTime::kLocal}));
    // POSIX counts offsets westward, hence the minus sign for a zone ahead of UTC.
    setenv("TZ", "UTC-2", 1);  // two hours east of UTC
    tzset();
    EXPECT_EQ(DateTime::LocalFrom(newYear).ticks, 638396640000000000 + 2 * 3600 * int64_t{10000000});
    // The zone belongs to the whole process, so the override is dropped before later tests run.
    unsetenv("TZ");
    tzset();
}

// ---- encodings other writers produce

TEST(SaveReader, TakesSizeElementsOfALongerItemsArray) {
    Nrbf f;
    f.Header().Library().RecordClass().Ref(3).Ref(4).Ref(5).Ints(1, 1, 0);
    // The array's length is only capacity; the list's size decides what counts. List 3 takes 2 of
    // 4 items, list 4 none, and list 5 only the 30 of {30, 77}.
    f.ListClass(3, 6, 2).ListById(4, 3, 7, 0).ListById(5, 3, 8, 1);
    f.Array(6, {4, 5, 99, 98}).Array(7, {0, 0, 0, 0}).Array(8, {30, 77}).End();
    const SaveFileList back = Read(f.b);
    EXPECT_EQ(*back.CharacterNumber, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(*back.CharacterLevelNumber, std::vector<int32_t>{});
    EXPECT_EQ(*back.Coins, std::vector<int32_t>{30});
}

TEST(SaveReader, AcceptsObjectsWrittenBeforeTheirReferences) {
    // Arrays first, then the lists (each with its own full class record), the root record last.
    Nrbf f;
    // The header names root 1 although that object arrives last, so the reader must find the root
    // by its id and not by its position.
    f.Header(1).Array(6, {1, 2}).Array(7, {3, 4}).Array(8, {9});
    f.ListClass(3, 6, 2).ListClass(4, 7, 2).ListClass(5, 8, 1);
    f.Library().RecordClass().Ref(3).Ref(4).Ref(5).Ints(2, 5, kLocalKind | 42).End();
    const SaveFileList back = Read(f.b);
    EXPECT_EQ(*back.CharacterNumber, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(*back.CharacterLevelNumber, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(*back.Coins, std::vector<int32_t>{9});
    EXPECT_EQ(back.LevelNumber, 2);
    EXPECT_EQ(back.ChapterNumber, 5);
    EXPECT_EQ(back.oldTime, (DateTime{42, 2}));
}

TEST(SaveReader, TwoListsMayShareOneItemsArray) {
    Nrbf f;
    f.Header().Library().RecordClass().Ref(3).Ref(4).Ref(5).Ints(1, 1, 0);
    f.ListClass(3, 6, 3).ListById(4, 3, 6, 1).ListById(5, 3, 7, 0).Array(6, {8, 9, 10}).Array(7, {}).End();
    const SaveFileList back = Read(f.b);
    EXPECT_EQ(*back.CharacterNumber, (std::vector<int32_t>{8, 9, 10}));
    EXPECT_EQ(*back.CharacterLevelNumber, std::vector<int32_t>{8});
    // Sharing the items array must not merge the lists: each gets its own copy of its part.
    EXPECT_NE(back.CharacterNumber, back.CharacterLevelNumber);
}

TEST(SaveReader, AcceptsInlineObjectsAndRecordsWithoutTypes) {
    // The record without member types (values as typed primitives), its first list inline, that list's
    // array inline too; a library record may sit in front of an inline class.
    Nrbf f;
    f.Header().Library();
    f.U8(3).I32(1).Str("SaveFileList").I32(6);
    for (auto name :
         {"CharacterNumber", "CharacterLevelNumber", "Coins", "LevelNumber", "ChapterNumber", "oldTime"})
        f.Str(name);
    f.I32(2);
    // This library record stands between the record's member names and its first value, and must
    // not be taken for that value.
    f.U8(12).I32(20).Str("mscorlib");
    f.U8(4).I32(3).Str(testing_nrbf::kList).I32(3).Str("_items").Str("_size").Str("_version");
    f.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
    // Array 9 stands where a reference to the items would; then come size 2 and version 5.
    f.Array(9, {6, 7}).I32(2).I32(5);
    f.Null();
    f.Ref(4);
    // Without declared types each primitive brings its own: record type 8, a type code (8 for an
    // integer, 13 for the time), then the value.
    f.U8(8).U8(8).I32(11);
    f.U8(8).U8(8).I32(12);
    f.U8(8).U8(13).I64(kLocalKind | 5);
    // The items of list 4 use the general array record 7: id 10, one dimension of length 2, then
    // the element type and the values 500 and 1. Size 1 keeps just the 500.
    f.ListById(4, 3, 10, 1).U8(7).I32(10).U8(0).I32(1).I32(2).U8(0).U8(8).I32(500).I32(1).End();
    const SaveFileList back = Read(f.b);
    EXPECT_EQ(*back.CharacterNumber, (std::vector<int32_t>{6, 7}));
    EXPECT_FALSE(back.CharacterLevelNumber);
    EXPECT_EQ(*back.Coins, std::vector<int32_t>{500});
    EXPECT_EQ(back.LevelNumber, 11);
    EXPECT_EQ(back.ChapterNumber, 12);
    EXPECT_EQ(back.oldTime, (DateTime{5, 2}));
}

TEST(SaveReader, IgnoresEverythingAfterMessageEnd) {
    SaveFileList longer = SampleRecord();
    longer.Coins = MakeIntList(std::vector<int32_t>(50, 123));
    std::vector<uint8_t> file = WriteSaveFileBytes(longer);
    // A newer, shorter record written over the start of the older file, which is not cut.
    SaveFileList shorter = SampleRecord();
    shorter.Coins = MakeIntList({1});
    const std::vector<uint8_t> fresh = WriteSaveFileBytes(shorter);
    ASSERT_LT(fresh.size(), file.size());
    // Coins shrinks from 50 items to 1, so 49 * 4 = 196 bytes of the older file remain behind the
    // new end record.
    std::copy(fresh.begin(), fresh.end(), file.begin());
    EXPECT_TRUE(SameContent(Read(file), shorter));
}

// ---- damaged and foreign files

TEST(SaveReader, TruncationAtEveryByteIsAnError) {
    const std::vector<uint8_t> bytes = WriteSaveFileBytes(SampleRecord());
    // Runs from no bytes at all to a stream that lacks just its closing end record.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const SaveReadResult r = ReadSaveFileBytes(std::span(bytes.data(), n));
        EXPECT_FALSE(r) << "cut at " << n;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(SaveReader, ChangedBytesNeverCrash) {
    // Every byte set to a handful of telling values: the reader either reads a record or says why not.
    const std::vector<uint8_t> good = WriteSaveFileBytes(SampleRecord());
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {0x00, 0x01, 0x09, 0x0B, 0x7F, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = good;
            bad[i] = v;
            const SaveReadResult r = ReadSaveFileBytes(bad);
            // Exactly one of the two must be present: a record without an error text, or an error
            // text without a record.
            EXPECT_NE(static_cast<bool>(r), !r.error.empty());
        }
    }
}

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the error text
};

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> out;
    // The good opening, up to the point where the record's first member value is due.
    auto start = [] {
        Nrbf f;
        f.Header().Library().RecordClass();
        return f;
    };
    out.push_back({"empty", {}, "empty"});
    out.push_back({"text file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a save file"});
    {
        Nrbf f;
        // Equals Header() except for the major version, 2 instead of 1.
        f.U8(0).I32(1).I32(-1).I32(2).I32(0);
        out.push_back({"version 2", f.b, "version"});
    }
    {
        Nrbf f;
        // A well-formed stream whose root is simply another class.
        f.Header().Library().U8(5).I32(1).Str("PlayerPrefs").I32(1).Str("x").U8(0).U8(8).I32(2).I32(5).End();
        out.push_back({"another class", f.b, "no SaveFileList"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 6, 3).Array(6, {1, 2}).End();
        out.push_back({"size beyond the items", f.b, "does not fit"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 6, -1).Array(6, {1, 2}).End();
        out.push_back({"negative size", f.b, "does not fit"});
    }
    {
        Nrbf f = start();
        // Taken at its word, this length would need about 8 GB, so it has to be compared with the
        // bytes that are left.
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 6, 0).U8(15).I32(6).I32(0x7FFFFFFF).U8(8).End();
        out.push_back({"array longer than the file", f.b, "larger than the file"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 6, 0).U8(15).I32(6).I32(-5).U8(8).End();
        out.push_back({"negative array length", f.b, "negative"});
    }
    {
        Nrbf f = start();
        // The second member refers to list 4, which no record defines.
        f.Ref(3).Ref(4).Ref(3).Ints(1, 1, 0).ListClass(3, 6, 0).Array(6, {}).End();
        out.push_back({"reference to nothing", f.b, "missing object 4"});
    }
    {
        Nrbf f = start();
        // Id 1 exists but is the record itself, so finding the object is not enough; its type
        // counts too.
        f.Ref(1).Ref(1).Ref(1).Ints(1, 1, 0).End();
        out.push_back({"list member pointing at the record", f.b, "not a list"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 3, 0).End();
        out.push_back({"list whose items are itself", f.b, "not an integer array"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 6, 0).Array(6, {}).Array(6, {}).End();
        out.push_back({"one id twice", f.b, "defined twice"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListById(3, 9, 6, 0).Array(6, {}).End();
        out.push_back({"layout not yet defined", f.b, "before it is defined"});
    }
    {
        Nrbf f;
        // The stream stops right after the class, so the library must be checked before any member
        // value is read, or the error would be about truncation.
        f.Header().RecordClass(1, 7);
        out.push_back({"undefined library", f.b, "undefined library"});
    }
    {
        Nrbf f = start();
        // One tick too many still fits the 62 bits, so only a range check can notice it.
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, DateTime::kMaxTicks + 1).ListClass(3, 6, 0).Array(6, {}).End();
        out.push_back({"time past the calendar", f.b, "oldTime"});
    }
    {
        Nrbf f;
        f.Header()
            .Library()
            .U8(5)
            .I32(1)
            .Str("SaveFileList")
            .I32(1)
            .Str("Coins")
            .U8(3)
            .Str(testing_nrbf::kList)
            .I32(2);
        // A null list is allowed; the error must come from the five members that the class does
        // not declare.
        f.Null().End();
        out.push_back({"member missing", f.b, "missing"});
    }
    {
        Nrbf f = start();
        f.Ref(3).Ref(3).Ref(3).Ints(1, 1, 0).ListClass(3, 6, 0).Array(6, {});
        out.push_back({"no MessageEnd", f.b, "truncated"});
    }
    {
        // Objects nested inline without end: must stop, not recurse until the stack is gone.
        Nrbf f;
        f.Header().Library();
        f.U8(3).I32(100).Str("Node").I32(1).Str("next").I32(2);
        // Each node holds the next one inline as its only member, so the depth grows by one for
        // every nine bytes.
        for (int i = 0; i < 5000; ++i) f.U8(1).I32(101 + i).I32(100);
        f.Null().End();
        out.push_back({"endless nesting", f.b, "nested too deeply"});
    }
    {
        Nrbf f;
        // The count must be refused before any names are read or room is made for them.
        f.Header().Library().U8(5).I32(1).Str("SaveFileList").I32(0x7FFFFFF0);
        out.push_back({"member count beyond the file", f.b, "larger than the file"});
    }
    {
        Nrbf f;
        // Five groups of seven set bits give a 35-bit number.
        f.Header().Library().U8(5).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F);
        out.push_back({"string length beyond 31 bits", f.b, "bad string length"});
    }
    {
        Nrbf f = start();
        // The four single bytes become LevelNumber 8 and shift the rest: ChapterNumber reads 1 and
        // oldTime 0. Four zero bytes are left over, and the first of them is taken as a record
        // type.
        f.Ref(3).Ref(3).Ref(3).U8(8).U8(0).U8(0).U8(0).Ints(1, 0, 0).End();
        out.push_back({"unknown record after values", f.b, "unexpected record"});
    }
    return out;
}

TEST(SaveReader, DamagedOrForeignFilesGiveAClearError) {
    for (const BadFile& bad : BadFiles()) {
        const SaveReadResult r = ReadSaveFileBytes(bad.bytes);
        EXPECT_FALSE(r.record) << bad.name;
        EXPECT_NE(r.error.find(bad.reason), std::string::npos) << bad.name << ": " << r.error;
    }
}

TEST(SaveReader, RefusesOversizedInput) {
    // One byte over the limit. Zeros are no valid stream either, so the expected text shows that
    // the size is checked first.
    const std::vector<uint8_t> huge(kMaxSaveFileBytes + 1, 0);
    const SaveReadResult r = ReadSaveFileBytes(huge);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("too large"), std::string::npos);
}

}  // namespace
}  // namespace game
