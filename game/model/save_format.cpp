/*
 * Encodes a save record as a .NET binary serialization stream and decodes such a stream back. The
 * writer numbers the record, its lists and their item arrays first, then emits them in that order,
 * so it can refer to objects that come later. The reader therefore works in two stages: it parses
 * the whole stream into tables keyed by object id, and then follows the references from the root
 * to build the record. Anything malformed throws a ParseError, which ReadSaveFileBytes turns into
 * error text.
 */
#include "game/model/save_format.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace game {
namespace {

// Record types of the format.
enum Record : uint8_t {
    // These values are the very bytes that lead each record in the stream, so renumbering one
    // breaks reading and writing of existing saves.
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kArraySinglePrimitive = 15,
};

// Member kinds of a class layout.
enum BinaryType : uint8_t {
    // Stored as bytes too. ReadMemberTypes takes kPrimitiveArray as the highest known kind, so it
    // must stay the last value.
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

// Primitive type codes as stored in the stream; PrimitiveSize uses the same numbering.
constexpr uint8_t kInt32 = 8;
constexpr uint8_t kDateTimeType = 13;

constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kRecordClass = "SaveFileList";
constexpr std::string_view kListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Other runtimes name the element's assembly differently; the element type is what matters.
constexpr std::string_view kListClassPrefix = "System.Collections.Generic.List`1[[System.Int32,";
// The order matters: the writer emits the values in this order and BuildRecord picks names by
// index. On reading, members are looked up by name, so a file may hold them in another order.
constexpr std::array<std::string_view, 6> kRecordMembers = {
    "CharacterNumber", "CharacterLevelNumber", "Coins", "LevelNumber", "ChapterNumber", "oldTime"};
// A stored date-time keeps its ticks in the low 62 bits and its kind in the top two, so kind 2
// (local) sets just bit 63.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

// ---------------------------------------------------------------- writer

class ByteWriter {
  public:
    void U8(uint8_t v) { out_.push_back(v); }
    // Goes through an unsigned value so that the shifts are plain for negative numbers too. The
    // low byte comes first whatever the host: 258 gives 02 01 00 00.
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // The length goes ahead of the text in groups of seven bits, lowest first, with the high bit
    // set while more follow: 200 gives C8 01. The do loop makes an empty string still write its
    // one length byte, 00.
    void Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n != 0) b |= 0x80;
            out_.push_back(b);
        } while (n != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // Moves the buffer out, so this must be the last call on a writer.
    std::vector<uint8_t> Take() { return std::move(out_); }

  private:
    std::vector<uint8_t> out_;
};

// ---------------------------------------------------------------- reader

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets functions that return a value end in a call to it.
[[noreturn]] void Fail(const std::string& why) {
    throw ParseError(why);
}

// One layout is shared by every object that names it through kClassWithId. The two type vectors
// run parallel to members but stay empty unless typed is set, so check typed before indexing them.
struct Layout {
    std::string name;
    std::vector<std::string> members;
    bool typed = false;
    std::vector<uint8_t> binaryTypes;  // typed layouts only
    std::vector<uint8_t> primTypes;    // primitive type per member, for Primitive and PrimitiveArray
};

// The kind tells which fields count: primType and bits for kPrim, ref for kRef. A reference stays
// a bare id because its target may not have been read yet.
struct Value {
    enum Kind { kNull, kPrim, kRef } kind = kNull;
    uint8_t primType = 0;
    uint64_t bits = 0;
    int32_t ref = 0;
};

// The values run parallel to layout->members, one for each name.
struct ClassObject {
    std::shared_ptr<const Layout> layout;
    std::vector<Value> values;
};
struct IntArray {
    std::vector<int32_t> items;
};
// Stands for strings and arrays of other element types. Their content is dropped, but the id stays
// taken, so a second use of it is still caught and a reference to it fails on its type.
struct OtherObject {};
using Object = std::variant<ClassObject, IntArray, OtherObject>;

// Nesting of inline objects; the save graph needs three levels.
constexpr int kMaxDepth = 16;
// A class layout with more members than this is no save file.
constexpr int32_t kMaxMembers = 1024;

// 0 means the type has no fixed width: RawPrimitive then tries the text types, while
// ReadPrimitiveArray refuses the array.
int PrimitiveSize(uint8_t type) {
    switch (type) {
        case 1:   // Boolean
        case 2:   // Byte
        case 10:  // SByte
            return 1;
        case 7:   // Int16
        case 14:  // UInt16
            return 2;
        case 8:   // Int32
        case 11:  // Single
        case 15:  // UInt32
            return 4;
        case 6:   // Double
        case 9:   // Int64
        case 12:  // TimeSpan
        case 13:  // DateTime
        case 16:  // UInt64
            return 8;
        default:
            return 0;
    }
}

// Good for one Read, since the position and the tables are never reset. It doesn't own the bytes,
// which must outlive the call.
class GraphReader {
  public:
    explicit GraphReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Reads top-level records up to the end mark and ignores whatever follows it. Without an end
    // mark the loop runs into the truncation error.
    std::shared_ptr<SaveFileList> Read() {
        if (bytes_.empty()) Fail("empty file");
        if (U8() != kHeader) Fail("not a save file: it does not start with a serialization header");
        const int32_t root = I32();
        I32();  // header id, unused
        const int32_t major = I32();
        const int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            const uint8_t type = U8();
            if (type == kMessageEnd) break;
            if (type == kBinaryLibrary) {
                ReadLibrary();
                continue;
            }
            ReadObject(type, 0);
        }
        // Must wait until the whole stream is parsed, as the root record normally comes before the
        // lists and arrays it refers to.
        return BuildRecord(root);
    }

  private:
    // -- primitive reads, each checked against the bytes left
    size_t Left() const { return bytes_.size() - pos_; }
    // Compares with the bytes left rather than adding to the position, so a huge n can't wrap
    // around. pos_ never passes the end, which keeps Left() from going below zero.
    void Need(size_t n) const {
        if (n > Left())
            Fail("truncated: the file ends inside a record (" + std::to_string(bytes_.size()) + " bytes)");
    }
    uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    // Reads the low byte first, mirroring ByteWriter. A size of 0 consumes nothing and gives 0.
    uint64_t Uint(int size) {
        Need(static_cast<size_t>(size));
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(size);
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Uint(4))); }
    // bytesEach is the least space one item can take, so a count the rest of the file couldn't
    // hold fails before anything is reserved for it. The product is taken in 64 bits and can't
    // overflow for the sizes used here.
    int32_t Count(const char* what, size_t bytesEach) {
        const int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what);
        if (static_cast<uint64_t>(n) * bytesEach > Left()) Fail(std::string(what) + " larger than the file");
        return n;
    }
    std::string Str() {
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8();
            // The fifth byte may add just bits 28 to 30, which caps the length at 2^31 - 1. The
            // mask also refuses its continuation bit, so the loop ends here at the latest.
            if (i == 4 && (b & 0xF8) != 0) Fail("bad string length");
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        Need(len);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
        pos_ += len;
        return s;
    }
    // Returns the raw bits of a primitive. Types without a fixed width are still read through, so
    // that the position lands on the next value, though their content is not kept.
    uint64_t RawPrimitive(uint8_t type) {
        if (const int size = PrimitiveSize(type); size > 0) return Uint(size);
        switch (type) {
            case 3: {  // Char: one UTF-8 sequence
                const uint8_t lead = U8();
                // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0
                // three.
                const int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
                Uint(more);
                return lead;
            }
            case 5:   // Decimal, as text
            case 18:  // String
                Str();
                return 0;
            default:
                Fail("unknown primitive type " + std::to_string(type));
        }
    }

    // -- records
    void ReadLibrary() {
        // The id is remembered for CheckLibrary; the library's name is read past and not compared
        // with anything.
        const int32_t id = I32();
        Str();
        if (!libraries_.insert(id).second) Fail("library id " + std::to_string(id) + " defined twice");
    }
    void CheckLibrary(int32_t id) const {
        if (!libraries_.count(id)) Fail("reference to undefined library " + std::to_string(id));
    }

    // Ids are unique across the stream, and an object is never replaced once entered. Id 0 is
    // refused, which leaves it free to mean "absent" in the writer.
    void AddObject(int32_t id, Object object) {
        if (id == 0) Fail("object id 0");
        if (!objects_.emplace(id, std::move(object)).second)
            Fail("object id " + std::to_string(id) + " defined twice");
    }

    // The caller has already consumed the type byte. Returns the id of the object read, which is
    // in objects_ by then. The depth is 0 at top level and grows by one for each object written
    // inline in another, so the limit bounds the recursion on a crafted or damaged file.
    int32_t ReadObject(uint8_t type, int depth) {
        if (depth > kMaxDepth) Fail("objects nested too deeply");
        switch (type) {
            case kClassWithId: {
                const int32_t id = I32();
                const int32_t metadata = I32();
                // The metadata id is that of an earlier object which spelled out its layout;
                // objects read through this case don't enter a layout of their own.
                const auto it = layouts_.find(metadata);
                if (it == layouts_.end())
                    Fail("class layout " + std::to_string(metadata) + " used before it is defined");
                ReadClassValues(id, it->second, depth);
                return id;
            }
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes: {
                auto layout = std::make_shared<Layout>();
                const int32_t id = I32();
                layout->name = Str();
                // Each member name takes at least its length byte, hence the 1.
                const int32_t count = Count("member count", 1);
                if (count > kMaxMembers) Fail("too many members in class " + layout->name);
                layout->members.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) layout->members.push_back(Str());
                layout->typed = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
                if (layout->typed) ReadMemberTypes(*layout);
                if (type == kClassWithMembers || type == kClassWithMembersAndTypes) CheckLibrary(I32());
                // Entered before the values are read, so an object nested inside this one can
                // already reuse the layout.
                if (!layouts_.emplace(id, layout).second)
                    Fail("object id " + std::to_string(id) + " defined twice");
                ReadClassValues(id, layout, depth);
                return id;
            }
            case kBinaryObjectString: {
                const int32_t id = I32();
                Str();
                AddObject(id, OtherObject{});
                return id;
            }
            case kArraySinglePrimitive: {
                const int32_t id = I32();
                const int32_t length = I32();
                const uint8_t prim = U8();
                ReadPrimitiveArray(id, length, prim);
                return id;
            }
            case kBinaryArray: {
                const int32_t id = I32();
                const uint8_t shape = U8();
                const int32_t rank = I32();
                // Only one-dimensional arrays of primitives, with or without a lower bound.
                if ((shape != 0 && shape != 3) || rank != 1) Fail("unsupported array shape");
                const int32_t length = I32();
                if (shape == 3) I32();  // lower bound: the elements are the same
                if (U8() != kPrimitive) Fail("unsupported array element kind");
                const uint8_t prim = U8();
                ReadPrimitiveArray(id, length, prim);
                return id;
            }
            default:
                // The type byte was the last one read, so its offset is one behind the position.
                Fail("unexpected record type " + std::to_string(type) + " at byte " +
                     std::to_string(pos_ - 1));
        }
    }

    // Expects the position at the first element. The sign is checked before the cast to unsigned,
    // and the total size before the allocation, so a false length can't ask for more than the file
    // holds.
    void ReadPrimitiveArray(int32_t id, int32_t length, uint8_t prim) {
        const int size = PrimitiveSize(prim);
        if (size == 0) Fail("unsupported array element type " + std::to_string(prim));
        if (length < 0) Fail("negative array length");
        if (static_cast<uint64_t>(length) * static_cast<uint64_t>(size) > Left())
            Fail("array larger than the file");
        // Elements of other types are skipped in one step, which the size check above has made
        // possible.
        if (prim != kInt32) {
            pos_ += static_cast<size_t>(length) * static_cast<size_t>(size);
            AddObject(id, OtherObject{});
            return;
        }
        IntArray array;
        array.items.resize(static_cast<size_t>(length));
        for (auto& item : array.items) item = I32();
        AddObject(id, std::move(array));
    }

    // The stream lists the kinds of all members first and then, in the same order, the extra
    // details of those that have any. That is why two passes are needed.
    void ReadMemberTypes(Layout& layout) {
        const size_t n = layout.members.size();
        layout.binaryTypes.resize(n);
        layout.primTypes.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            layout.binaryTypes[i] = U8();
            if (layout.binaryTypes[i] > kPrimitiveArray)
                Fail("unknown member kind " + std::to_string(layout.binaryTypes[i]));
        }
        for (size_t i = 0; i < n; ++i) {
            switch (layout.binaryTypes[i]) {
                case kPrimitive:
                case kPrimitiveArray:
                    layout.primTypes[i] = U8();
                    break;
                case kSystemClass:
                    Str();
                    break;
                case kClass:
                    Str();
                    I32();  // library id; libraries may legally follow the layout that names them
                    break;
                default:
                    break;
            }
        }
    }

    void ReadClassValues(int32_t id, std::shared_ptr<const Layout> layout, int depth) {
        ClassObject object;
        object.layout = layout;
        object.values.reserve(layout->members.size());
        for (size_t i = 0; i < layout->members.size(); ++i) {
            // Just a primitive in a typed layout stands bare, its type being known from the
            // layout. Any other value, and every value of an untyped layout, starts with a record
            // type byte.
            if (layout->typed && layout->binaryTypes[i] == kPrimitive) {
                Value v;
                v.kind = Value::kPrim;
                v.primType = layout->primTypes[i];
                v.bits = RawPrimitive(v.primType);
                object.values.push_back(v);
            } else {
                object.values.push_back(ReadValueRecord(depth));
            }
        }
        // The object is entered after its values, so objects written inline in it are in the table
        // before it.
        AddObject(id, std::move(object));
    }

    // Libraries may be defined between values, so they are taken in and the loop goes on to the
    // value itself. An object written inline comes back as a reference to its id, so later code
    // handles inline and separate objects alike.
    Value ReadValueRecord(int depth) {
        for (;;) {
            const uint8_t type = U8();
            Value v;
            switch (type) {
                case kBinaryLibrary:
                    ReadLibrary();
                    continue;
                case kObjectNull:
                    return v;
                case kMemberReference:
                    v.kind = Value::kRef;
                    v.ref = I32();
                    return v;
                case kMemberPrimitiveTyped:
                    v.kind = Value::kPrim;
                    v.primType = U8();
                    v.bits = RawPrimitive(v.primType);
                    return v;
                default:
                    v.kind = Value::kRef;
                    v.ref = ReadObject(type, depth + 1);
                    return v;
            }
        }
    }

    // -- the record
    const Value& Member(const ClassObject& object, std::string_view name) const {
        // The first member of that name wins, and members nobody asks for are ignored.
        for (size_t i = 0; i < object.layout->members.size(); ++i)
            if (object.layout->members[i] == name) return object.values[i];
        Fail("member " + std::string(name) + " missing from " + object.layout->name);
    }
    const Object& Find(int32_t id) const {
        const auto it = objects_.find(id);
        if (it == objects_.end()) Fail("reference to missing object " + std::to_string(id));
        return it->second;
    }
    static int32_t Int32Of(const Value& v, std::string_view name) {
        // The type must match exactly: a 64-bit integer is refused even if its value would fit.
        if (v.kind != Value::kPrim || v.primType != kInt32)
            Fail(std::string(name) + " is not a 32-bit integer");
        return static_cast<int32_t>(static_cast<uint32_t>(v.bits));
    }

    // Turns a reference to a serialized list into a shared list. A null member gives a null
    // pointer, which is not the same as an empty list.
    IntList ListOf(const Value& v, std::string_view name) {
        if (v.kind == Value::kNull) return nullptr;
        if (v.kind != Value::kRef) Fail(std::string(name) + " is not a list");
        // Members that refer to the same id get the same list object, so sharing in the file
        // survives reading.
        if (const auto it = lists_.find(v.ref); it != lists_.end()) return it->second;
        const auto* list = std::get_if<ClassObject>(&Find(v.ref));
        if (!list || !list->layout->name.starts_with(kListClassPrefix))
            Fail(std::string(name) + " is not a list of integers");
        const int32_t size = Int32Of(Member(*list, "_size"), "_size");
        const Value& items = Member(*list, "_items");
        const std::vector<int32_t>* array = nullptr;
        if (items.kind == Value::kRef) {
            const auto* found = std::get_if<IntArray>(&Find(items.ref));
            if (!found) Fail(std::string(name) + " items are not an integer array");
            array = &found->items;
        } else if (items.kind != Value::kNull) {
            Fail(std::string(name) + " items are not an array");
        }
        const size_t capacity = array ? array->size() : 0;
        // The array may have spare room past the list's end: size 3 over 4 items keeps the first
        // 3. A null array has capacity 0, so it passes with size 0 alone.
        if (size < 0 || static_cast<size_t>(size) > capacity)
            Fail(std::string(name) + " size " + std::to_string(size) + " does not fit its items");
        IntList out = MakeIntList();
        if (array) out->assign(array->begin(), array->begin() + size);
        lists_.emplace(v.ref, out);
        return out;
    }

    // The root id comes from the header. Any missing member or wrong type throws, so a record is
    // never returned half filled.
    std::shared_ptr<SaveFileList> BuildRecord(int32_t root) {
        const auto* record = std::get_if<ClassObject>(&Find(root));
        if (!record || record->layout->name != kRecordClass) Fail("the file holds no SaveFileList record");
        auto out = std::make_shared<SaveFileList>();
        out->CharacterNumber = ListOf(Member(*record, kRecordMembers[0]), kRecordMembers[0]);
        out->CharacterLevelNumber = ListOf(Member(*record, kRecordMembers[1]), kRecordMembers[1]);
        out->Coins = ListOf(Member(*record, kRecordMembers[2]), kRecordMembers[2]);
        out->LevelNumber = Int32Of(Member(*record, kRecordMembers[3]), kRecordMembers[3]);
        out->ChapterNumber = Int32Of(Member(*record, kRecordMembers[4]), kRecordMembers[4]);
        const Value& time = Member(*record, kRecordMembers[5]);
        if (time.kind != Value::kPrim || time.primType != kDateTimeType) Fail("oldTime is not a date-time");
        // The masked value can't be negative, but 62 bits reach beyond kMaxTicks, so the upper
        // bound still needs its check below.
        out->oldTime.ticks = static_cast<int64_t>(time.bits & kTicksMask);
        out->oldTime.kind = static_cast<int32_t>(time.bits >> 62);
        if (out->oldTime.ticks > DateTime::kMaxTicks) Fail("oldTime is out of range");
        return out;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::unordered_set<int32_t> libraries_;
    // Filled while parsing and no longer changed once BuildRecord starts, so the references handed
    // out by Find stay valid.
    std::unordered_map<int32_t, Object> objects_;
    std::unordered_map<int32_t, std::shared_ptr<const Layout>> layouts_;
    // Lists already built, keyed by the id of the list object, not of its items array.
    std::unordered_map<int32_t, IntList> lists_;
};

}  // namespace

// An empty string means the record can be written. Kind 3 passes, since the two bits stored for
// the kind can hold it.
std::string SaveRecordProblem(const SaveFileList& record) {
    if (record.oldTime.ticks < 0 || record.oldTime.ticks > DateTime::kMaxTicks)
        return "oldTime ticks out of range";
    if (record.oldTime.kind < 0 || record.oldTime.kind > 3) return "oldTime kind out of range";
    // Everything but the items takes well under this; only a record with that many items is encoded
    // to learn its exact size.
    constexpr size_t kFixedPartBound = 4096;
    // A list shared by two members is counted twice here though it is written once. That can only
    // overestimate, and the exact encoding below then decides.
    size_t items = 0;
    for (const IntList* list : {&record.CharacterNumber, &record.CharacterLevelNumber, &record.Coins})
        if (*list) items += (*list)->size();
    if (items > (kMaxSaveFileBytes - kFixedPartBound) / 4 && WriteSaveFileBytes(record).size() > kMaxSaveFileBytes)
        return "the record is larger than " + std::to_string(kMaxSaveFileBytes) + " bytes, the most a save file holds";
    return {};
}

// Numbers all objects first, then writes them. Expects ticks and kind within the ranges
// SaveRecordProblem checks, because both are masked to their bits. The record is 1, the library 2,
// and the lists start at 3.
std::vector<uint8_t> WriteSaveFileBytes(const SaveFileList& record, const SaveWriteOptions& options) {
    // Ids in the order objects are first met: the record, the library, each distinct list, each items array.
    const std::array<const IntList*, 3> members = {&record.CharacterNumber, &record.CharacterLevelNumber,
                                                   &record.Coins};
    std::vector<const std::vector<int32_t>*> lists;  // distinct, in id order
    // 0 marks an absent list and is written as a null record.
    std::array<int32_t, 3> memberIds{};
    for (size_t m = 0; m < members.size(); ++m) {
        const std::vector<int32_t>* list = members[m]->get();
        if (!list) continue;
        size_t k = 0;
        while (k < lists.size() && lists[k] != list) ++k;
        // Lists are told apart by address, not by content, so equal but separate lists stay
        // separate. If Coins is the same object as CharacterNumber, the member ids come out as 3,
        // 4, 3.
        if (k == lists.size()) lists.push_back(list);
        memberIds[m] = static_cast<int32_t>(3 + k);
    }
    int32_t nextId = static_cast<int32_t>(3 + lists.size());
    std::vector<int32_t> itemIds(lists.size());
    std::vector<const std::vector<int32_t>*> arrays;  // distinct, in id order
    int32_t emptyId = 0;
    for (size_t k = 0; k < lists.size(); ++k) {
        // With sharing on, all empty lists point to one empty array: three lists of which the
        // first and third are empty get item ids 6, 7, 6. With it off, each list has its own
        // array.
        if (options.shareEmptyItems && lists[k]->empty()) {
            if (emptyId == 0) {
                emptyId = nextId++;
                arrays.push_back(lists[k]);
            }
            itemIds[k] = emptyId;
        } else {
            itemIds[k] = nextId++;
            arrays.push_back(lists[k]);
        }
    }

    ByteWriter w;
    w.U8(kHeader);
    // The root id, which must match the id given to the record below. Then come the unused header
    // id and format version 1.0, the one version the reader takes.
    w.I32(1);
    w.I32(-1);
    w.I32(1);
    w.I32(0);

    // Must precede the record, whose class refers to library 2; the reader refuses a library id it
    // hasn't met.
    w.U8(kBinaryLibrary);
    w.I32(2);
    w.Str(kLibraryName);

    w.U8(kClassWithMembersAndTypes);
    w.I32(1);
    w.Str(kRecordClass);
    w.I32(static_cast<int32_t>(kRecordMembers.size()));
    for (std::string_view name : kRecordMembers) w.Str(name);
    // All six kinds first, then the details in member order: a class name for each list, a type
    // code for each primitive.
    for (uint8_t t : {kSystemClass, kSystemClass, kSystemClass, kPrimitive, kPrimitive, kPrimitive}) w.U8(t);
    for (int i = 0; i < 3; ++i) w.Str(kListClass);
    w.U8(kInt32);
    w.U8(kInt32);
    w.U8(kDateTimeType);
    w.I32(2);
    // These point forward to lists written further down.
    for (int32_t id : memberIds) {
        if (id == 0) {
            w.U8(kObjectNull);
        } else {
            w.U8(kMemberReference);
            w.I32(id);
        }
    }
    // The last three members are primitives in a typed layout, so they carry no type byte. Their
    // order must follow kRecordMembers.
    w.I32(record.LevelNumber);
    w.I32(record.ChapterNumber);
    w.U64((static_cast<uint64_t>(record.oldTime.kind & 3) << 62) |
          (static_cast<uint64_t>(record.oldTime.ticks) & kTicksMask));

    for (size_t k = 0; k < lists.size(); ++k) {
        // The first list spells out the layout under its own id, 3. Later ones name that layout by
        // id 3 and give just their values.
        if (k == 0) {
            w.U8(kSystemClassWithMembersAndTypes);
            w.I32(3);
            w.Str(kListClass);
            w.I32(3);
            w.Str("_items");
            w.Str("_size");
            w.Str("_version");
            w.U8(kPrimitiveArray);
            w.U8(kPrimitive);
            w.U8(kPrimitive);
            w.U8(kInt32);
            w.U8(kInt32);
            w.U8(kInt32);
        } else {
            w.U8(kClassWithId);
            w.I32(static_cast<int32_t>(3 + k));
            w.I32(3);
        }
        // _items is an array member and needs a record type byte; _size and _version are bare
        // integers.
        w.U8(kMemberReference);
        w.I32(itemIds[k]);
        w.I32(static_cast<int32_t>(lists[k]->size()));
        w.I32(0);  // _version: meaningless to the game
    }

    // The ids are computed again here and match itemIds because each new id above was handed out
    // together with one push to arrays. With two lists and nothing shared, the arrays are 5 and 6.
    for (size_t a = 0; a < arrays.size(); ++a) {
        w.U8(kArraySinglePrimitive);
        w.I32(static_cast<int32_t>(3 + lists.size() + a));
        w.I32(static_cast<int32_t>(arrays[a]->size()));
        w.U8(kInt32);
        for (int32_t v : *arrays[a]) w.I32(v);
    }
    w.U8(kMessageEnd);
    return w.Take();
}

// On failure the record stays unset and error tells why; no ParseError leaves this function.
SaveReadResult ReadSaveFileBytes(std::span<const uint8_t> bytes) {
    SaveReadResult result;
    if (bytes.size() > kMaxSaveFileBytes) {
        result.error = "file too large to be a save file";
        return result;
    }
    try {
        result.record = GraphReader(bytes).Read();
    } catch (const ParseError& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        // Reported like a bad file, so the caller has one way of failing to handle.
        result.error = "out of memory";
    }
    return result;
}

}  // namespace game
