/*
 * Checks that maps of serialized values survive being written as JSON, as binary and as Base64
 * text, and that damaged input is refused whole. The binary form is a SHA-256 digest in
 * hexadecimal followed by a payload of counts, keys, type indices and values. Many tests build
 * such payloads by hand and put a matching digest in front, so that the parser itself has to find
 * the fault. The later tests compare reading a text whole with reading it while chosen lists of
 * maps are left aside, where both ways must agree on what is accepted.
 */
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/base/Sha256.h"

#include <gtest/gtest.h>

#include <cstring>
#include <juce_cryptography/juce_cryptography.h>

namespace Orvanta::Core::Sequencer::PropertyArchive
{
namespace
{

using namespace std::string_literals;

// SHA-256 gives 32 bytes, written as two hexadecimal characters each. Cutting this many characters
// off a binary form leaves its bare payload.
constexpr std::size_t digestLength = 64;

// Holds each alternative of a value at least once, with awkward ones among them: an unsigned
// number beyond the signed range, the smallest and largest doubles, empty lists and maps, and text
// with quotes, brackets and a letter outside ASCII.
SerializedData oneOfEachType()
{
    const SerializedData child { { "inner", 1 }, { "none", std::vector<SerializedData>() } };

    return { { "empty", std::monostate() },
             { "bool", true },
             { "byte", std::uint8_t { 200 } },
             { "unsigned", 4'000'000'000u },
             { "signed", -7 },
             { "float", 0.1f },
             { "double", 1.0 / 3.0 },
             { "tiny", std::numeric_limits<double>::denorm_min() },
             { "huge", std::numeric_limits<double>::max() },
             { "zero", -0.0 },
             { "text", "\"Caf\xc3\xa9\" {[\\" },
             { "map", child },
             { "maps", std::vector { child, SerializedData() } },
             { "ints", std::vector { -1, 2 } },
             { "bytes", std::vector<std::uint8_t> { 0, 255 } },
             { "uids", std::vector<std::uint32_t>() },
             { "uuid", juce::Uuid("0123456789abcdef0123456789abcdef") },
             { "id", std::array<std::uint8_t, 16> { 1, 2, 255 } } };
}

// Gives any payload, even a malformed one, a digest that matches, so that a refusal comes from
// reading the payload and not from the digest check.
std::string withDigest(const std::string& payload)
{
    return juce::SHA256(payload.data(), payload.size()).toHexString().toStdString() + payload;
}

std::string repeated(const std::string& text, int times)
{
    std::string result;

    while (times-- > 0)
        result += text;

    return result;
}

// Counts take eight bytes with the lowest first. The suffix on the literal keeps the zero bytes,
// which would otherwise end the string at once.
const auto countOfOne = "\1\0\0\0\0\0\0\0"s;
const auto countOfZero = std::string(8, '\0');
// A key is its length followed by its characters.
const auto keyX = countOfOne + "x";

TEST(PropertyArchive, EveryTypeComesBackFromBothForms)
{
    const auto data = oneOfEachType();

    EXPECT_EQ(fromJson(toJson(data)), data);
    EXPECT_EQ(fromBinary(toBinary(data)), data);
    EXPECT_EQ(fromText(juce::String(toJson(data))), data);
    EXPECT_EQ(fromText(toBase64(toBinary(data))), data);
}

// A reader that has measured its text hands over its UTF-8: that much is read, whatever follows it in memory.
TEST(PropertyArchive, ReadsAMeasuredTextToItsLength)
{
    const auto data = oneOfEachType();

    for (const auto& text : { toJson(data), toBase64(toBinary(data)).toStdString() })
    {
        const auto followed = text + "AAAA}";
        // The view ends where the text does, so the five characters after it in memory must not be
        // touched. With them inside the view, the same text is refused.
        EXPECT_EQ(fromText(std::string_view(followed).substr(0, text.size())), data) << text.substr(0, 40);
        EXPECT_TRUE(fromText(std::string_view(followed)).empty()) << text.substr(0, 40);
    }
}

TEST(PropertyArchive, ReadsBase64TextAsItAlwaysHas)
{
    const auto binary = toBinary(oneOfEachType());
    const auto whole = toBase64(binary).toStdString();

    // Text joined from two encodings has padding in the middle, which ends only the bytes of its group.
    const auto joined = (toBase64(binary.substr(0, 100)) + toBase64(binary.substr(100))).toStdString();
    auto padNotLast = joined;
    // The first padding sign now has a letter after it. The group must still give its one byte, so
    // the result is the same map.
    padNotLast.replace(padNotLast.find("=="), 2, "=A");
    EXPECT_EQ(fromText(juce::String(joined)), oneOfEachType());
    EXPECT_EQ(fromText(juce::String(padNotLast)), oneOfEachType());

    for (const auto& text : { whole, joined, padNotLast, whole.substr(1), whole + "=", whole + "A===", whole + "AB==",
                              "*" + whole.substr(1), whole.substr(0, 8) + "\xc3\xa9" + whole.substr(10),
                              whole.substr(0, 4) + "=AAA" + whole.substr(8) })
    {
        juce::MemoryOutputStream decoded;
        const auto utf8 = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
        // JUCE's own decoder sets the expectation for each odd text: what it decodes is read as
        // binary, and what it turns down must give an empty map.
        const auto expected = juce::Base64::convertFromBase64(decoded, utf8)
                                  ? fromBinary({ static_cast<const char*>(decoded.getData()), decoded.getDataSize() })
                                  : SerializedData();
        EXPECT_EQ(fromText(utf8), expected) << text.substr(0, 40);
    }
}

TEST(PropertyArchive, WritesTheLayoutThatOtherInstancesRead)
{
    EXPECT_EQ(toJson({}), "{\n\"value0\": {\n\"value0\": []\n}\n}");
    // Index 6 stands for a double in the order of the value types, and 120 keeps its ".0" so that
    // it stays a floating-point number in the text.
    EXPECT_EQ(toJson({ { "x", 120.0 } }), "{\n\"value0\": {\n\"value0\": [\n{\n\"key\": \"x\",\n\"value\": {\n"
                                          "\"index\": 6,\n\"data\": 120.0\n}\n}\n]\n}\n}");

    const auto json = toJson(oneOfEachType());

    // A float is written with the digits of the double it widens to, and a fixed array has one
    // named member for each element, so its sixteenth is "value15".
    for (const auto* expected : { "\"data\": {}", "\"data\": 0.10000000149011612", "\"value15\": 0",
                                  "\"data\": {\n\"value0\": \"0123456789abcdef0123456789abcdef\"\n}" })
        EXPECT_NE(json.find(expected), json.npos) << expected;

    EXPECT_EQ(toBinary({}), withDigest(countOfZero));
    // The list holds a single int: 258 is 2 + 1 * 256, so its bytes are 2, 1, 0, 0.
    EXPECT_EQ(toBinary({ { "x", std::vector { 258 } } }),
              withDigest(countOfOne + keyX + "\12\0\0\0"s + countOfOne + "\2\1\0\0"s));
}

TEST(PropertyArchive, WritesEachTypeInTheBinaryLayoutThatSavedStatesHold)
{
    // Writes a small count as its eight bytes: the number itself, then seven zeros.
    const auto count = [](char number) { return number + std::string(7, '\0'); };
    const std::string digits = "0123456789abcdef0123456789abcdef";

    // A map of one entry "x": its count of entries, the key, the index of the value's type, then the value.
    const std::vector<std::pair<SerializedValue, std::string>> cases {
        { std::monostate(), "\0\0\0\0"s },
        { true, "\1\0\0\0\1"s },
        { std::uint8_t { 200 }, "\2\0\0\0\xc8"s },
        { 4'000'000'000u, "\3\0\0\0\x00\x28\x6b\xee"s },
        { -7, "\4\0\0\0\xf9\xff\xff\xff"s },
        { 0.1f, "\5\0\0\0\xcd\xcc\xcc\x3d"s },
        { 120.0, "\6\0\0\0\0\0\0\0\0\0\x5e\x40"s },
        { "ab", "\7\0\0\0"s + count(2) + "ab" },
        { SerializedData { { "y", -7 } }, "\10\0\0\0"s + countOfOne + countOfOne + "y\4\0\0\0\xf9\xff\xff\xff"s },
        { std::vector { SerializedData(), SerializedData() }, "\11\0\0\0"s + count(2) + countOfZero + countOfZero },
        { std::vector { 258 }, "\12\0\0\0"s + countOfOne + "\2\1\0\0"s },
        { std::vector<std::uint8_t> { 0, 255 }, "\13\0\0\0"s + count(2) + "\0\xff"s },
        { std::vector<std::uint32_t> { 1 }, "\14\0\0\0"s + countOfOne + "\1\0\0\0"s },
        { juce::Uuid(digits), "\15\0\0\0"s + count(32) + digits },
        { std::array<std::uint8_t, 16> { 1, 2, 255 }, "\16\0\0\0\1\2\xff"s + std::string(13, '\0') },
    };

    // The type indices in the layouts are octal escapes, so "\10" is 8, a map, and "\16" is 14,
    // the fixed array. Numbers have their lowest byte first, and -7 is stored in two's complement
    // as f9 ff ff ff.
    for (const auto& [value, layout] : cases)
    {
        const SerializedData data { { "x", value } };
        EXPECT_EQ(toBinary(data), withDigest(countOfOne + keyX + layout)) << value.index();
        // A payload made on its own and then written must give the same bytes as writing the map
        // directly.
        EXPECT_EQ(Payload::of(data).toBinary(), toBinary(data)) << value.index();
    }
}

TEST(PropertyArchive, RefusesABinaryFormThatIsCutShortOrHasABitFlipped)
{
    const auto good = toBinary(oneOfEachType());

    for (std::size_t position = 0; position < good.size(); ++position)
    {
        auto flipped = good;
        // In the digest this bit is also the case of a letter, turning "a" into "A", so a digest
        // in capitals is refused as well.
        flipped[position] ^= 0x20;

        EXPECT_TRUE(fromBinary(flipped).empty()) << position;
        EXPECT_TRUE(fromBinary(good.substr(0, position)).empty()) << position;
    }
}

TEST(PropertyArchive, RefusesAllOfABadPayloadEvenUnderAMatchingDigest)
{
    // Each cut below gets a fresh digest of its own, so only the reader's checks on length can
    // catch it.
    const auto payload = toBinary(oneOfEachType()).substr(digestLength);

    for (std::size_t length = 0; length < payload.size(); ++length)
        EXPECT_TRUE(fromBinary(withDigest(payload.substr(0, length))).empty()) << length;

    // The sixth byte counts in units of 256 to the fifth power, so this claims about 1.1 million
    // million elements. A reader must not reserve memory for them before it has seen that the
    // input ends.
    const auto hugeCount = "\0\0\0\0\0\1\0\0"s;
    const auto entryOfType = [](char index) { return countOfOne + keyX + index + "\0\0\0"s; };

    // The huge count stands in turn for the entries, the length of a key, a text, a list of maps
    // and a list of ints. Then comes index 15, one past the last type, and 100,000 maps within
    // each other, which must be refused before recursion exhausts the stack.
    for (const auto& bad :
         { hugeCount, countOfOne + hugeCount, entryOfType(7) + hugeCount, entryOfType(9) + hugeCount,
           entryOfType(10) + hugeCount, entryOfType(15), repeated(entryOfType(8), 100'000) + countOfZero })
        EXPECT_TRUE(fromBinary(withDigest(bad)).empty());
}

TEST(PropertyArchive, ReadsKeysOutOfOrderOrTwiceAsAMapTakesThem)
{
    const auto entry = [](char key, char value) { return countOfOne + key + "\3\0\0\0"s + value + "\0\0\0"s; };
    const auto countOfThree = "\3\0\0\0\0\0\0\0"s;

    // Key "b" comes first with 1 and last with 3. The later value wins, and the entries end up in
    // order of their keys.
    EXPECT_EQ(fromBinary(withDigest(countOfThree + entry('b', 1) + entry('a', 2) + entry('b', 3))),
              (SerializedData { { "a", 2u }, { "b", 3u } }));
}

TEST(PropertyArchive, RefusesTextThatIsNoArchive)
{
    // The outer names here differ from the "value0" that the writer uses, so reading must go by
    // structure and not by those names.
    const auto entry = [](const std::string& value)
    { return R"({"a": {"b": [{"key": "x", "value": )" + value + "}]}}"; };

    // The value is accepted with its data ahead of its index, the reverse of the order in which it
    // is written.
    EXPECT_EQ(fromJson(entry(R"({"data": 3, "index": 4})")), (SerializedData { { "x", 3 } }));
    // An empty text counts as an empty map, whereas the malformed ones below give no value at all.
    EXPECT_EQ(fromJson(""), SerializedData());

    // Among these are indices outside 0 to 14, data missing or of the wrong kind, a number too
    // small for a double (1e-325), one too large (300 nines followed by e300), and a million open
    // brackets, which would overflow the stack of a reader that recursed without a limit.
    for (const auto& bad :
         { "words!"s, "[]"s, "{}"s, R"({"a": 1})"s, entry(R"({"index": 15, "data": 3})"),
           entry(R"({"index": -1, "data": 3})"), entry(R"({"index": 7, "data": 3})"), entry(R"({"index": 4})"),
           entry(R"({"index": 6, "data": 0e99})"), entry(R"({"index": 6, "data": 1e-325})"),
           entry(R"({"index": 6, "data": )" + repeated("9", 300) + "e300}"), entry(R"({"index": 10, "data": {}})"),
           "{\"a\":" + repeated("[", 1'000'000) })
    {
        EXPECT_FALSE(fromJson(bad).has_value()) << bad.substr(0, 80);
        EXPECT_TRUE(fromText(juce::String(bad)).empty()) << bad.substr(0, 80);
    }
}

TEST(PropertyArchive, WhateverIsReadFromDamagedInputIsAMapThatCanBeSavedAgain)
{
    const auto json = toJson(oneOfEachType());
    const auto payload = toBinary(oneOfEachType()).substr(digestLength);
    // The fixed seed makes each run damage the same bits, so a failing attempt can be repeated.
    juce::Random random(1);

    const auto damage = [&random](std::string text)
    {
        auto& victim = text[static_cast<std::size_t>(random.nextInt(static_cast<int>(text.size())))];
        // Flips one of the eight bits of the chosen byte, which always changes it.
        victim = static_cast<char>(victim ^ (1 << random.nextInt(8)));
        return text;
    };

    for (int attempt = 0; attempt < 2000; ++attempt)
        for (const auto& data :
             { fromJson(damage(json)).value_or(SerializedData()), fromBinary(withDigest(damage(payload))) })
            ASSERT_EQ(toBinary(fromBinary(toBinary(data))), toBinary(data)) << attempt;
}

TEST(PropertyArchive, BothFormsAcceptTheSameDepth)
{
    SerializedData data { { "ints", std::vector { 1 } } };

    // The starting map is the first level and each round adds one around it, so the loop ends with
    // exactly the maximum depth. The single map added further down is then one level too many.
    for (int depth = 1; depth < maximumDepth; ++depth)
        data = { { "list", std::vector { data } } };

    EXPECT_EQ(fromJson(toJson(data)), data);
    EXPECT_EQ(fromBinary(toBinary(data)), data);

    data = { { "map", data } };
    EXPECT_FALSE(fromJson(toJson(data)).has_value());
    EXPECT_TRUE(fromBinary(toBinary(data)).empty());
}

// The position of a key here is the position of its list in the result. The first names a list of
// maps, the second is absent from the data, and the third holds a text.
constexpr std::array<std::string_view, 3> deferredKeys { "maps", "missing", "text" };

/** What fromTextDeferringLists() read, with its lists taken one map at a time and put back into the map. */
SerializedData joinedAgain(MapWithDeferredLists read)
{
    for (std::size_t index = 0; index < deferredKeys.size(); ++index)
    {
        // A list that is not present was absent or of another type, and then the map already holds
        // whatever there was. An empty list that is present passes this check and is put back.
        if (!read.lists[index].isPresent())
            continue;

        std::vector<SerializedData> maps;

        // Each map is read as the loop reaches it, so going through the list also does the reading
        // that was put off.
        for (auto& map : read.lists[index])
            maps.push_back(std::move(map));

        read.map.set(deferredKeys[index], std::move(maps));
    }

    return read.map;
}

/** Whether a payload, under its digest, reads the same with the lists left aside as read whole. */
bool readsAlike(const std::string& payload)
{
    const auto text = toBase64(withDigest(payload)).toStdString();
    const auto whole = fromText(std::string_view(text));
    auto read = fromTextDeferringLists(text, deferredKeys);

    // Compared bit for bit: a damaged number may be one that equals nothing, not even itself.
    return whole.empty() ? read.isEmpty() : toBinary(joinedAgain(std::move(read))) == toBinary(whole);
}

TEST(PropertyArchive, ListsLeftToBeReadAsTheyAreTakenGiveWhatTheWholeTextGives)
{
    auto data = oneOfEachType();
    // The empty map in the middle must be counted and given back like the others, so the list has
    // three.
    data.set("maps", std::vector { oneOfEachType(), SerializedData(), SerializedData { { "last", 2 } } });

    for (const auto& text : { toJson(data), toBase64(toBinary(data)).toStdString() })
    {
        auto read = fromTextDeferringLists(text, deferredKeys);
        ASSERT_EQ(read.lists.size(), deferredKeys.size());
        EXPECT_FALSE(read.map.contains("maps"));
        EXPECT_EQ(read.lists[0].size(), 3u);
        EXPECT_TRUE(read.lists[1].empty());

        // Only a list of maps is left aside.
        EXPECT_TRUE(read.lists[2].empty());
        EXPECT_TRUE(read.map.contains("text"));

        EXPECT_EQ(joinedAgain(std::move(read)), data);
    }
}

TEST(PropertyArchive, ListsLeftToBeReadAsTheyAreTakenAreRefusedWhereTheWholeTextIs)
{
    // The entries "a" and "z" sort before and after the list, so the cuts and flips below also
    // fall on either side of what is left aside.
    const SerializedData data { { "a", 1 }, { "maps", std::vector { oneOfEachType(), oneOfEachType() } }, { "z", 2 } };
    const auto payload = toBinary(data).substr(digestLength);

    for (std::size_t position = 0; position < payload.size(); ++position)
    {
        EXPECT_TRUE(readsAlike(payload.substr(0, position))) << position;

        // The lowest, a middle and the highest bit: in a count or an index these make a value that
        // is off by one, moderately wrong or far too large.
        for (const auto bit : { 0x01, 0x20, 0x80 })
        {
            auto flipped = payload;
            flipped[position] = static_cast<char>(flipped[position] ^ bit);
            EXPECT_TRUE(readsAlike(flipped)) << position << " " << bit;
        }
    }

    // As deep as a map may be, within a list left aside, and one level more.
    SerializedData deep { { "ints", std::vector { 1 } } };

    // Counting starts at 2 because the list left aside adds a level itself: this map is one short
    // of the maximum, reaches it inside "maps", and passes it with one more map between.
    for (int depth = 2; depth < maximumDepth; ++depth)
        deep = { { "list", std::vector { deep } } };

    const auto deepest = toBinary({ { "maps", std::vector { deep } } });
    const auto tooDeep = toBinary({ { "maps", std::vector { SerializedData { { "map", deep } } } } });

    for (const auto& bytes : { deepest, tooDeep })
        EXPECT_TRUE(readsAlike(bytes.substr(digestLength)));

    EXPECT_EQ(joinedAgain(fromTextDeferringLists(toBase64(deepest).toStdString(), deferredKeys)),
              (SerializedData { { "maps", std::vector { deep } } }));
    EXPECT_TRUE(fromTextDeferringLists(toBase64(tooDeep).toStdString(), deferredKeys).isEmpty());
}

TEST(PropertyArchive, ListsLeftToBeReadAsTheyAreTakenTakeTheLaterOfAKeyGivenTwice)
{
    // Copies the number as it lies in memory, which matches the layout on a machine that stores
    // the lowest byte first.
    const auto count = [](std::uint64_t number)
    {
        std::string bytes(sizeof(number), '\0');
        std::memcpy(bytes.data(), &number, sizeof(number));
        return bytes;
    };
    const auto entry = [&](const std::string& key, char index, const std::string& data)
    { return count(key.size()) + key + index + "\0\0\0"s + data; };
    // The same key with an unsigned 7 as its value, so that a list can be replaced by something
    // that is no list, and the other way round.
    const auto number = entry("maps", 3, "\7\0\0\0"s);
    const auto oneMap = entry("maps", 9, count(1) + countOfZero);
    const auto twoMaps = entry("maps", 9, count(2) + countOfZero + count(1) + entry("x", 3, "\1\0\0\0"s));
    const auto empty = entry("maps", 9, countOfZero);

    struct Case
    {
        std::string payload;
        std::size_t mapsLeftAside;
        bool isLeftAside;
    };

    // In turn: a number after a list removes the list, a list after a number is left aside, and
    // the longer second list replaces the first. An empty list is still present with no maps, and
    // a "maps" key inside a child map stays in that child.
    for (const auto& [payload, mapsLeftAside, isLeftAside] :
         { Case { count(2) + oneMap + number, 0, false }, Case { count(2) + number + oneMap, 1, true },
           Case { count(2) + oneMap + twoMaps, 2, true }, Case { count(1) + empty, 0, true },
           Case { count(1) + entry("map", 8, count(1) + oneMap), 0, false } })
    {
        EXPECT_TRUE(readsAlike(payload));

        const auto read = fromTextDeferringLists(toBase64(withDigest(payload)).toStdString(), deferredKeys);
        EXPECT_EQ(read.lists[0].isPresent(), isLeftAside);
        EXPECT_EQ(read.lists[0].size(), mapsLeftAside);
        // A result whose only content is an empty list left aside must not pass for a refused
        // text, which is what an empty result means.
        EXPECT_FALSE(read.isEmpty());
    }
}

TEST(PropertyArchive, TransformVisitsEveryMapParentsFirst)
{
    const SerializedData data { { "child", SerializedData() }, { "list", std::vector<SerializedData>(2) } };
    const auto numbered = [](int number) { return SerializedData { { "n", number } }; };
    int visits = 0;

    // The counter shows the order of the visits: the outer map gets 0, the child 1, and the two
    // maps of the list 2 and 3.
    EXPECT_EQ(transform(data, [&visits](SerializedData& map) { map.set("n", visits++); }),
              (SerializedData {
                  { "n", 0 }, { "child", numbered(1) }, { "list", std::vector { numbered(2), numbered(3) } } }));
}

// Saved states hold the digest in front of their payloads, so it must be SHA-256's own; and one taken from a copy goes
// on from where the copy was made, leaving the original as it was, as a save's digest of a changed song does.
TEST(PropertyArchive, TheDigestIsSha256AndGoesOnFromACopy)
{
    const struct
    {
        std::string bytes, hex;
    } knownAnswers[] {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };

    // The million letters fill exactly 15,625 blocks of 64 bytes, so the padding has to go into a
    // block of its own.
    for (const auto& [bytes, hex] : knownAnswers)
        EXPECT_EQ(Sha256::hexOf(bytes), hex) << bytes.size() << " bytes";

    Sha256 start;
    start.add("a");
    auto resumed = start;
    resumed.add("bc");
    EXPECT_EQ(resumed.toHex(), knownAnswers[1].hex);
    EXPECT_EQ(resumed.toHex(), knownAnswers[1].hex) << "taking the digest changed it";
    EXPECT_EQ(start.toHex(), Sha256::hexOf("a"));
}

} // namespace
} // namespace Orvanta::Core::Sequencer::PropertyArchive
