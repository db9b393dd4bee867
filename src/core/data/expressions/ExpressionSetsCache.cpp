/*
 * Keeps the imported library in one file, so that an unchanged archive need not be parsed again.
 * The file holds the version key with its closing zero, the three trees, the main list, the
 * passages and a 64-bit hash. The hash starts from the fingerprint of the source blocks, so one
 * comparison tells both damage and a changed source. Writer and Reader share transferFields, which
 * keeps their field order alike. Reading ends in complete contents or in nothing.
 */
#include "core/data/expressions/ExpressionSetsCache.h"

#include "core/parameters/CheckedTree.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"

#include <span>

namespace Orvanta::Core::Data
{

namespace
{
using Fingerprint = ExpressionSetsCache::Fingerprint;

// Follows the fields of a set and tells that its minor version comes next.
constexpr int minorSetFollows = 1;
constexpr int recordEnds = 0;
constexpr size_t uuidSize = 16;

// 64-bit FNV-1a.
constexpr Fingerprint emptyHash = 0xcbf29ce484222325;
constexpr Fingerprint hashPrime = 0x100000001b3;

// Can be carried on: hashing "ab" and then "c" from that result equals hashing "abc" at once. The
// product wraps at 64 bits, as FNV-1a intends.
Fingerprint extendHash(Fingerprint hash, const void* data, size_t size)
{
    for (const auto byte : std::span(static_cast<const std::uint8_t*>(data), size))
        hash = (hash ^ byte) * hashPrime;

    return hash;
}

/** Hands the fields of a set to a Reader or a Writer, in the order of the file. */
template <typename Archive, typename Set>
void transferFields(Archive& archive, Set& set)
{
    // The relative minor is left to record(). A field added or moved here changes the file, but
    // the checksum does not notice that: the version key has to change too, or an existing cache
    // is read in the wrong layout.
    auto& metaData = set.expressionsData.metaData;

    archive.idAsText(set.uuid);

    for (auto* text : { &set.name, &set.folder, &set.subfolder, &set.optionalFolder, &set.mood, &set.genre })
        archive.text(*text);

    archive.integers(metaData.ticksPerBeat, metaData.numerator, metaData.denominator);
    archive.list(metaData.allNotesNumber, [&archive](auto& noteNumber) { archive.integers(noteNumber); });
    archive.integers(metaData.lastPosition);
    archive.list(set.expressionsData.events,
                 [&archive](auto& event)
                 {
                     archive.integers(event.noteId, event.noteIndex, event.noteNumber, event.velocity, event.position,
                                      event.position_offset, event.duration, event.duration_offset);
                 });
    archive.integers(set.octaveDiff);
    archive.rawId(set.scale.root);
    archive.rawId(set.scale.scaleType);
    archive.integers(set.index, set.indexInType);
}

class Writer
{
public:
    explicit Writer(juce::OutputStream& streamToWrite) : stream(streamToWrite) {}

    // The comma fold runs left to right, so the values keep the order of the call. Each takes four
    // bytes, little-endian.
    void integers(auto... values) { (stream.writeInt(values), ...); }
    void idAsText(const juce::Uuid& id) { text(id.toString()); }
    void rawId(const juce::Uuid& id) { stream.write(id.getRawData(), uuidSize); }

    // The length counts UTF-8 bytes, not characters, and no zero follows: "Bass" takes 4 + 4
    // bytes.
    void text(const juce::String& value)
    {
        integers(static_cast<int>(value.getNumBytesAsUTF8()));
        stream.write(value.toRawUTF8(), value.getNumBytesAsUTF8());
    }

    void list(const auto& items, auto writeItem)
    {
        integers(static_cast<int>(items.size()));

        for (const auto& item : items)
            writeItem(item);
    }

    // The minor version is written in full behind its owner, so a minor that two sets share is
    // read back as two objects. It must have no minor of its own, because the reader refuses a
    // second level.
    void record(const ExpressionSet& set)
    {
        transferFields(*this, set);
        integers(set.relativeMinorSet != nullptr ? minorSetFollows : recordEnds);

        if (set.relativeMinorSet != nullptr)
            record(*set.relativeMinorSet);
    }

private:
    juce::OutputStream& stream;
};

/** After the first thing that cannot be read, everything reads as empty. */
class Reader
{
public:
    explicit Reader(juce::MemoryInputStream& streamToRead) : stream(streamToRead) {}

    bool isOk() const { return ok; }

    void integers(auto&... values) { ((values = readInt32()), ...); }

    void idAsText(juce::Uuid& id)
    {
        juce::String digits;
        text(digits);
        id = digits;
    }

    void rawId(juce::Uuid& id)
    {
        if (const auto* bytes = take(uuidSize))
            id = reinterpret_cast<const juce::uint8*>(bytes);
    }

    void text(juce::String& value)
    {
        const auto size = readInt32();

        // Text that is not UTF-8 marks a damaged cache, which is imported again.
        if (const auto* bytes = take(size))
        {
            // take() has just succeeded, so ok was true and no earlier failure is overwritten.
            ok = juce::CharPointer_UTF8::isValidString(bytes, size);
            if (ok)
                value = juce::String::fromUTF8(bytes, size);
        }
    }

    // The count is not used to reserve memory. The loop ends at the first failed item, so a count
    // that is far too high stops where the data ends.
    void list(auto& items, auto readItem)
    {
        const auto count = readInt32();
        ok = ok && count >= 0;

        for (int i = 0; ok && i < count; ++i)
            readItem(items.emplace_back());
    }

    ExpressionSetPtr record()
    {
        auto set = std::make_shared<ExpressionSet>();
        transferFields(*this, *set);

        if (readInt32() == minorSetFollows)
        {
            auto minorSet = std::make_shared<ExpressionSet>();
            transferFields(*this, *minorSet);
            set->relativeMinorSet = std::move(minorSet);

            // A minor set has no minor set of its own.
            ok = readInt32() != minorSetFollows && ok;
        }

        return set;
    }

private:
    // Every read of this class passes here. A size that is negative or larger than the rest clears
    // ok for good: with 10 bytes left, a request for 12 fails, and so does one for 4 after it. The
    // result points into the stream's own memory, so it must not outlive the stream.
    const char* take(juce::int64 size)
    {
        ok = ok && size >= 0 && size <= stream.getNumBytesRemaining();

        if (!ok)
            return nullptr;

        const auto position = stream.getPosition();
        stream.setPosition(position + size);
        return static_cast<const char*>(stream.getData()) + position;
    }

    // Gives 0 after a failure, which record() takes for recordEnds, so it attempts no minor
    // version.
    int readInt32()
    {
        const auto* bytes = take(sizeof(std::int32_t));
        return bytes == nullptr ? 0 : static_cast<int>(juce::ByteOrder::littleEndianInt(bytes));
    }

    juce::MemoryInputStream& stream;
    bool ok = true;
};

/** Tested before anything is read, because JUCE's tree reader trusts the sizes that it meets. */
bool hasValidChecksum(const juce::MemoryBlock& data, Fingerprint source)
{
    if (data.getSize() < sizeof(Fingerprint))
        return false;

    // In a file of 100 bytes, the first 92 are hashed and the last 8 hold the result.
    const auto bodySize = data.getSize() - sizeof(Fingerprint);
    return juce::ByteOrder::littleEndianInt64(data.begin() + bodySize) == extendHash(source, data.getData(), bodySize);
}
} // namespace

ExpressionSetsCache::ExpressionSetsCache(juce::File cacheFile, juce::String versionKeyToUse)
    : file(std::move(cacheFile)), versionKey(std::move(versionKeyToUse))
{
}

Fingerprint ExpressionSetsCache::fingerprint(const juce::MemoryBlock& archive, const juce::MemoryBlock& catalogue)
{
    const auto archiveHash = extendHash(emptyHash, archive.getData(), archive.getSize());
    return extendHash(archiveHash, catalogue.getData(), catalogue.getSize());
}

bool ExpressionSetsCache::isOutOfDate() const
{
    juce::FileInputStream stream(file);
    juce::MemoryBlock header;

    // With an empty version key, the cache is never read.
    if (versionKey.isEmpty() || stream.failedToOpen())
        return true;

    // Compared as bytes, with the zero that ends them: a damaged header need not be text.
    const auto headerSize = versionKey.getNumBytesAsUTF8() + 1;
    // The closing zero matters: without it, the key "1.2" would also match a file that begins with
    // "1.20".
    stream.readIntoMemoryBlock(header, static_cast<ssize_t>(headerSize));
    return !header.matches(versionKey.toRawUTF8(), headerSize);
}

std::optional<ExpressionContents> ExpressionSetsCache::readCache(Fingerprint source) const
{
    if (isOutOfDate())
        return std::nullopt;

    auto data = Platform::readFileWithin(file, Platform::ReadLimits::cache);

    if (!data.has_value() || !hasValidChecksum(*data, source))
        return std::nullopt;

    juce::MemoryInputStream stream(std::move(*data));

    // Another version of the program may have replaced the file meanwhile.
    if (stream.readString() != versionKey)
        return std::nullopt;

    ExpressionContents contents;
    // Keeps no position of its own, so it goes on wherever the trees leave the stream, although it
    // is made before they are read.
    Reader reader(stream);

    // Also past the seal, JUCE's own reader would believe any count in a damaged tree.
    for (auto* tree : { &contents.mainTree, &contents.moodTree, &contents.genreTree })
        if (!(*tree = Parameters::readCheckedTree(stream)).isValid())
            return std::nullopt;

    for (auto* sets : { &contents.mainList, &contents.passages })
        reader.list(*sets, [&reader](auto& set) { set = reader.record(); });

    return reader.isOk() ? std::optional(std::move(contents)) : std::nullopt;
}

void ExpressionSetsCache::writeCache(const ExpressionContents& contents, Fingerprint source) const
{
    juce::MemoryOutputStream stream;
    Writer writer(stream);
    // writeString adds the closing zero that isOutOfDate compares.
    stream.writeString(versionKey);

    for (const auto* tree : { &contents.mainTree, &contents.moodTree, &contents.genreTree })
        tree->writeToStream(stream);

    for (const auto* sets : { &contents.mainList, &contents.passages })
        writer.list(*sets, [&writer](const auto& set) { writer.record(*set); });

    // The hash is computed before writeInt64 appends it, so it covers everything in front of it.
    stream.writeInt64(static_cast<juce::int64>(extendHash(source, stream.getData(), stream.getDataSize())));
    // A failed write is ignored: the contents in memory stay complete, and a later load can import
    // again.
    juce::ignoreUnused(Platform::replaceFileWithData(file, stream.getData(), stream.getDataSize()));
}

} // namespace Orvanta::Core::Data
