/*
 * Builds the flat list of motions that the pop-up shows, finds which rows match the motion already
 * in use, and makes short clips to preview entries. The catalogue starts with the articulations
 * and goes on with the expression, mood and genre trees, and each entry carries a payload with its
 * index, tree path and uuid. The same rebuild maps every entry's path text to its place in the
 * list, and preview clips are later laid out by that map. The row lookups work the other way, from
 * a transform's stored properties back to columns and rows. Preview clips live in the processor's
 * preview arrangement, and their uids are remembered so that only clips made here are deleted.
 */
#include "core/AppConstants.h"
#include "core/data/expressions/ExpressionSets.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/motions/ArpeggioPatterns.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"
#include "ui/layout/popups/motions/MotionKinds.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
namespace Data = Core::Data;
namespace MusicTheory = Core::MusicTheory;
using BaseMenu = MotionPopUpComponent::BaseMenu;
using Articulation = MotionPopUpComponent::Articulation;
using Entry = MotionPopUpComponent::PreviewListEntry;
using Data::ExpressionSets;

const auto& separator = AppConstants::nameSeparator;

/** Previews play a C major seventh, the bass lines an octave lower. */
constexpr int previewRoot = 0;
constexpr int previewOctave = 2;
constexpr int bassPreviewOctave = 1;
constexpr auto previewChordType = "maj7";
constexpr auto bassFolderName = "Bass";

// Empty parts are left out, so a set that lies in no folder gives "Moods", separator, name, with
// no doubled separator between them.
juce::String joined(std::initializer_list<juce::String> parts)
{
    juce::StringArray all;

    for (const auto& part : parts)
        if (part.isNotEmpty())
            all.add(part);

    return all.joinIntoString(separator);
}

/** The parts of a display path; an empty last part is dropped. */
juce::StringArray splitPath(const juce::String& text)
{
    juce::StringArray parts;
    auto rest = text;

    // Cuts at each separator in turn. An empty part in the middle is kept, so the later parts hold
    // their positions: A, separator, separator, B gives three parts, the second one empty.
    for (auto at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator))
    {
        parts.add(rest.substring(0, at));
        rest = rest.substring(at + separator.length());
    }

    if (rest.isNotEmpty())
        parts.add(rest);

    return parts;
}

// With a suffix the id reads "motion_", type name, "_", suffix; without one the last underscore
// goes too. Pattern 3 of a type thus ends in "_3". These ids tell favourites apart, so a change to
// their form changes the identity of every motion entry.
juce::String favouriteIdFor(std::string_view typeName, const juce::String& suffix = {})
{
    return "motion_" + juce::String(std::string(typeName)) + (suffix.isEmpty() ? juce::String() : "_" + suffix);
}

// Gives the transform type name that goes into the favourite id of a set. A set type without a
// case of its own counts as melodic.
juce::String expressionTypeName(const Data::ExpressionSet& set)
{
    switch (set.getType())
    {
        case Data::ExpressionType::performances:
            return juce::String(std::string(getTransformTypeName(TransformType::performances)));
        case Data::ExpressionType::rhythms:
            return juce::String(std::string(getTransformTypeName(TransformType::rhythms)));
        case Data::ExpressionType::strummedSequences:
            return juce::String(std::string(getTransformTypeName(TransformType::strummedSequences)));
        default:
            return juce::String(std::string(getTransformTypeName(TransformType::melodic)));
    }
}

// Makes the row for one articulation. Without an item name the path text stops at the category,
// which suits categories that are a single leaf themselves; the name is still passed on as the
// entry's own. The payload has a null uuid, because an articulation is identified by its category
// and index, and the two folder levels between them are -1.
Entry articulationEntry(Articulation category, const juce::String& name, int index, const juce::String& favouriteId,
                        bool hasItemName = true)
{
    const auto& categories = MotionPopUpComponent::getArticulationCategories();
    const auto categoryIndex = static_cast<int>(category);
    const auto text = hasItemName ? joined({ "Articulations", categories[categoryIndex], name })
                                  : joined({ "Articulations", categories[categoryIndex] });
    const MotionPopUpComponent::PreviewEntry payload {
        index, { static_cast<int>(BaseMenu::articulations), categoryIndex, -1, -1, index }, text, juce::Uuid::null()
    };
    return { text, name, favouriteId, true, payload };
}

/** The tree's own indices beyond the folders that the text names belong to the leaf itself. */
int levelOrNone(int index, int level, int folderCount)
{
    // With a folder count of 1, level 0 keeps its index while levels 1 and 2 become -1. Without
    // this the leaf's own position in the tree would pass for a folder index.
    return level < folderCount ? index : -1;
}
} // namespace

juce::ValueTree MotionPopUpComponent::getTreeForSection(int section) const
{
    // Articulations have no tree in the library, so they get a bare node without children, and any
    // search for child names finds nothing. A section outside the enum, such as -1, gives an
    // invalid tree.
    switch (static_cast<BaseMenu>(section))
    {
        case BaseMenu::articulations:
            return juce::ValueTree("Articulations");
        case BaseMenu::expressions:
            return library->getMainTree();
        case BaseMenu::moods:
            return library->getMoodTree();
        case BaseMenu::genres:
            return library->getGenreTree();
        default:
            return {};
    }
}

std::optional<int> MotionPopUpComponent::findPosition(const juce::String& pathText) const
{
    // The map is filled by rebuildFullList, so before the first rebuild each lookup gives no
    // value. Callers need a fallback of their own.
    const auto found = positions.find(pathText);
    return found != positions.end() ? std::optional(found->second) : std::nullopt;
}

void MotionPopUpComponent::rebuildFullList()
{
    std::vector<Entry> catalogue;
    // Only a capacity estimate: a set can turn up in the main, mood and genre trees, and the 64
    // leaves room for articulations. The vector still grows if that is too little.
    catalogue.reserve(library->getMainList().size() * 3 + 64);

    const auto arpeggioName = std::string(getTransformTypeName(TransformType::arpeggio));
    const auto& patterns = Arpeggio::getPatternNames();

    // An arpeggio pattern is known by its index alone, in the payload as well as in the favourite
    // id. Reordering the pattern names therefore makes an existing id point to another pattern.
    for (int i = 0; i < patterns.size(); ++i)
        catalogue.push_back(
            articulationEntry(Articulation::arpeggio, patterns[i], i, favouriteIdFor(arpeggioName, juce::String(i))));

    const auto passageName = getTransformTypeName(TransformType::passages);
    const auto& passages = library->getPassageSets();

    // Passages use their uuid in the favourite id, so the id stays the same when the order of the
    // passages changes. The payload still carries the index within the category.
    for (size_t i = 0; i < passages.size(); ++i)
        catalogue.push_back(articulationEntry(Articulation::passages, passages[i]->name, static_cast<int>(i),
                                              favouriteIdFor(passageName, passages[i]->uuid.toString())));

    const auto strummingName = getTransformTypeName(TransformType::strumming);
    const auto& speeds = getStrummingSpeedNames();

    for (int i = 0; i < speeds.size(); ++i)
        catalogue.push_back(
            articulationEntry(Articulation::strumming, speeds[i], i, favouriteIdFor(strummingName, juce::String(i))));

    // Bass follow and divisi have no items below them. Their path ends at the category, their
    // index is 0 and their favourite id has no suffix.
    catalogue.push_back(articulationEntry(Articulation::bassFollow, "Bass Follow", 0,
                                          favouriteIdFor(getTransformTypeName(TransformType::bassFollow)), false));
    catalogue.push_back(articulationEntry(Articulation::divisi, "Divisi", 0,
                                          favouriteIdFor(getTransformTypeName(TransformType::divisi)), false));

    const struct
    {
        BaseMenu section;
        const char* name;
        const juce::ValueTree& tree;
    } trees[] {
        { BaseMenu::expressions, "Expressions", library->getMainTree() },
        { BaseMenu::moods, "Moods", library->getMoodTree() },
        { BaseMenu::genres, "Genres", library->getGenreTree() },
    };

    for (const auto& [section, sectionName, tree] : trees)
    {
        // The three trees are walked one after the other into the same catalogue, so a set that
        // lies in several trees gets one entry for each place, with different path texts but the
        // same favourite id.
        library->walkExpressionsTree(
            tree,
            [&, section = section, sectionName = sectionName](
                ExpressionSets::ExpressionWalkPath walk, const juce::String& folders, const Data::ExpressionSetPtr& set)
            {
                if (set == nullptr)
                    return;

                // The number of folder names decides how many of the walk's level indices are
                // kept. A set in one folder keeps level1Index, and the other two become -1.
                const auto folderCount = splitPath(folders).size();
                const auto text = joined({ sectionName, folders, set->name });
                // The size is read before the entry is added, so it equals the entry's own place
                // in the catalogue. Articulations differ here: their index counts within the
                // category. The last path level stays -1, since the uuid identifies the set.
                const MotionPopUpComponent::PreviewEntry payload {
                    static_cast<int>(catalogue.size()),
                    { static_cast<int>(section), levelOrNone(walk.level1Index, 0, folderCount),
                      levelOrNone(walk.level2Index, 1, folderCount), levelOrNone(walk.level3Index, 2, folderCount),
                      -1 },
                    text,
                    set->uuid
                };
                catalogue.push_back({ text, set->name,
                                      favouriteIdFor(expressionTypeName(*set).toStdString(), set->uuid.toString()),
                                      section == BaseMenu::expressions, payload });
            });
    }

    // The map comes first: the rows that the refresh shows place their clips by it.
    positions.clear();
    positions.reserve(catalogue.size());

    // Assignment overwrites, so if two entries had the same path text, the later index would
    // stand.
    for (size_t i = 0; i < catalogue.size(); ++i)
        positions[catalogue[i].text] = static_cast<int>(i);

    // The catalogue is moved away here, so nothing below may read it; the map above had to be
    // filled while its entries were still in place.
    previewList.setEntries(std::move(catalogue));
    // The callback is held back while the selection is cleared, so that a rebuild is not taken for
    // a choice by the user.
    previewList.suppressSelectionCallback = true;
    previewList.selectRow(-1);
    previewList.suppressSelectionCallback = false;
    previewList.refreshRows();
}

//======================================================================================================================
/** The transform that tells which motion a target has. */
struct MotionPopUpComponent::CurrentMotion
{
    std::shared_ptr<Transform> transform;
};

// Searches either one note sequence or the project's global transforms for the first type in the
// order below. The returned struct shares ownership of the transform, so it stays valid while the
// caller reads its properties.
std::optional<MotionPopUpComponent::CurrentMotion> MotionPopUpComponent::findCurrentMotion(bool usesGlobal) const
{
    // Articulations win over the sets of the library; bass follow and divisi are articulations as well.
    static constexpr std::array order {
        TransformType::arpeggio,          TransformType::passages, TransformType::strumming,
        TransformType::bassFollow,        TransformType::divisi,   TransformType::performances,
        TransformType::strummedSequences, TransformType::rhythms,  TransformType::melodic
    };

    // A sequence that stays null sends the search to the global transforms. That happens for a
    // global target, and also for an arrangement target without any clips.
    auto& project = processor.getProject();
    const NoteSequence* sequence = nullptr;

    if (!usesGlobal)
    {
        const auto arrangement = project.getArrangement(static_cast<Uid>(options.targetUid));

        if (arrangement == nullptr)
            return std::nullopt;

        if (!options.clipUids.empty())
        {
            // With several clips the first one speaks for all of them. If it is gone or holds no
            // note sequence, the result is empty; falling through would report a global motion as
            // if it were the clip's own.
            const auto clip = arrangement->getClip(options.clipUids.front());
            sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

            if (sequence == nullptr)
                return std::nullopt;
        }
    }

    // The types form the outer loop, so their priority beats the order in which transforms are
    // stored. With a global melodic transform listed before an arpeggio, the arpeggio is still the
    // one returned.
    for (const auto type : order)
    {
        std::shared_ptr<Transform> found;

        if (sequence != nullptr)
        {
            // The non-global scope keeps a project-wide motion from being reported as belonging to
            // this clip.
            found = sequence->getTransformOfType(type, TransformScope::nonGlobal).lock();
        }
        else
        {
            for (const auto uid : project.getGlobalTransformUids())
                if (const auto global = project.getTransform(uid).lock(); global && global->getTypeIndex() == type)
                {
                    found = global;
                    break;
                }
        }

        if (found != nullptr)
            return CurrentMotion { found };
    }

    return std::nullopt;
}

// Answers only for the two motions that are chosen in the category column itself. All others, and
// a target without a motion, give no value.
std::optional<int> MotionPopUpComponent::findCurrentLeafCategory(bool usesGlobal) const
{
    const auto current = findCurrentMotion(usesGlobal);

    if (!current)
        return std::nullopt;

    switch (current->transform->getTypeIndex())
    {
        case TransformType::bassFollow:
            return static_cast<int>(Articulation::bassFollow);
        case TransformType::divisi:
            return static_cast<int>(Articulation::divisi);
        default:
            return std::nullopt;
    }
}

// Columns count from 0 for the section, through the categories and folders, to 4 for the list of
// motions. The result is a row number, or -1 when nothing in that column matches. Motions that are
// not articulations are passed on to findCurrentExpressionRow.
int MotionPopUpComponent::findCurrentRow(bool usesGlobal, int column) const
{
    const auto current = findCurrentMotion(usesGlobal);

    if (!current)
        return -1;

    const auto& transform = *current->transform;
    const auto& properties = transform.getProperties();

    const auto articulationOf = [](TransformType type) -> std::optional<Articulation>
    {
        switch (type)
        {
            case TransformType::arpeggio:
                return Articulation::arpeggio;
            case TransformType::passages:
                return Articulation::passages;
            case TransformType::strumming:
                return Articulation::strumming;
            case TransformType::bassFollow:
                return Articulation::bassFollow;
            case TransformType::divisi:
                return Articulation::divisi;
            default:
                return std::nullopt;
        }
    };

    const auto articulation = articulationOf(transform.getTypeIndex());

    if (!articulation)
        return findCurrentExpressionRow(*current, column);

    switch (column)
    {
        case 0:
            return static_cast<int>(BaseMenu::articulations);
        case 1:
        {
            // The categories before bass follow are always listed, those after it not always.
            const auto& rows = columns[1]->getVisibleEntries();

            // The listed rows are searched by payload, because a row number need not equal the
            // enum value when some categories are absent. The pointer form of any_cast gives null
            // for a payload of another type, so such rows are passed over.
            for (size_t i = 0; i < rows.size(); ++i)
                if (const auto* category = std::any_cast<int>(&rows[i].payload);
                    category != nullptr && *category == static_cast<int>(*articulation))
                    return static_cast<int>(i);

            // Reached when no visible row carries the category. Values below chordFollow then
            // serve as row numbers themselves; from chordFollow on there is no such fixed place,
            // so the answer is -1.
            return static_cast<int>(*articulation) < static_cast<int>(Articulation::chordFollow)
                       ? static_cast<int>(*articulation)
                       : -1;
        }
        case 4:
            switch (*articulation)
            {
                case Articulation::arpeggio:
                    return properties.get(Transform::Keys::pattern, 0);
                case Articulation::passages:
                {
                    // The uuid of the set that comes back is compared with the one asked for, so a
                    // lookup that yields another set, or a transform that stores no pattern,
                    // selects no row unless the two agree.
                    const auto uuid = properties.get(Transform::Keys::pattern, juce::Uuid::null());
                    const auto set = library->getPassageSet(uuid);
                    return set != nullptr && set->uuid == uuid ? set->index : -1;
                }
                case Articulation::strumming:
                    // A strumming transform without a stored profile counts as profile 1, whereas
                    // an arpeggio without a pattern counts as pattern 0.
                    return properties.get(Strumming::Transform::Keys::profile, 1);
                default:
                    return 0;
            }
        default:
            return -1;
    }
}

// Prefers the path that was stored when the motion was chosen, because the same set can lie in
// several trees. Where the path is too short, the folder names of the set itself are used.
int MotionPopUpComponent::findCurrentExpressionRow(const CurrentMotion& current, int column) const
{
    const auto& properties = current.transform->getProperties();
    const auto parts = splitPath(juce::String(properties.get(selectionPathKey, std::string())));

    const auto uuid = properties.get(Transform::Keys::pattern, juce::Uuid::null());
    const auto candidate = library->getExpressionSet(uuid);
    // Only a set whose uuid matches exactly is used; otherwise the pointer is null, and the folder
    // fallbacks below become empty strings.
    const auto set = candidate != nullptr && candidate->uuid == uuid ? candidate : nullptr;

    const auto first = parts.isEmpty() ? juce::String() : parts[0];
    // A missing path, or a first part that is neither of the two names, leads to the expressions
    // section.
    const auto section = first == "Moods"    ? BaseMenu::moods
                         : first == "Genres" ? BaseMenu::genres
                                             : BaseMenu::expressions;
    const auto tree = getTreeForSection(static_cast<int>(section));

    // An empty name means that there is no folder at this level, so it gives -1 without being
    // looked up among the child names.
    const auto indexOf = [](const juce::StringArray& names, const juce::String& name)
    { return name.isEmpty() ? -1 : names.indexOf(name); };

    // The last part of a path is the set's name, so a folder at some index counts only if more
    // parts follow it. Moods, Dark, Pulse has three parts: part 1 is accepted as the category, but
    // part 2 would need four parts and is left to the fallback.
    const auto partOr = [&parts](int index, int minimumParts, const juce::String& fallback)
    { return parts.size() >= minimumParts && parts[index].isNotEmpty() ? parts[index] : fallback; };

    switch (column)
    {
        case 0:
            return static_cast<int>(section);
        case 1:
            return indexOf(ExpressionSets::getChildTypeNames(tree), partOr(1, 3, set ? set->folder : juce::String()));
        case 2:
            // From here on the parent folders come from the pop-up's current path, not from the
            // stored one. The columns must be resolved from left to right, with the path updated
            // in between.
            return indexOf(ExpressionSets::getChildTypeNames(tree, path.category),
                           partOr(2, 4, set ? set->subfolder : juce::String()));
        case 3:
            if (!ExpressionSets::hasSubfolders(tree, path.category, path.folder))
                return -1;

            return indexOf(ExpressionSets::getChildTypeNames(tree.getChild(path.category), path.folder),
                           partOr(3, 5, set ? set->optionalFolder : juce::String()));
        case 4:
        {
            if (set == nullptr || set->name.isEmpty())
                return -1;

            // The row is counted among the visible entries, so it depends on the filter in force.
            // A set that is filtered out gives -1 even though the motion is in use.
            const auto& rows = previewList.getVisibleEntries();

            for (size_t i = 0; i < rows.size(); ++i)
                if (const auto* entry = std::any_cast<PreviewEntry>(&rows[i].payload);
                    entry != nullptr && entry->uuid == uuid)
                    return static_cast<int>(i);

            return -1;
        }
        default:
            return -1;
    }
}

//======================================================================================================================
MotionPopUpComponent::Uid MotionPopUpComponent::createPreviewClip(const PreviewListEntry& entry)
{
    // Builds a chord clip with the entry's motion attached, places it on the master track of the
    // preview arrangement and remembers its uid. Failure is reported as noUid. The lookups that
    // can fail come before the clip is created, so giving up there leaves nothing behind.
    const auto arrangement = processor.getPreviewArrangement();
    const auto* payload = std::any_cast<PreviewEntry>(&entry.payload);

    if (arrangement == nullptr || payload == nullptr)
        return noUid;

    // The processor gives the duration in quarter notes, while clips are placed in ticks.
    const auto length = processor.getChordDurationInPpq() * ticksPerQuarterNote;
    const auto rootName = MusicTheory::NotesData::getInstance()->getNote(previewRoot)->getName();
    const auto scale = MusicTheory::ScalesData::getInstance()->getScale(rootName + " Major scale");
    const auto tableChord = MusicTheory::ChordsData::getInstance()->getChord(rootName, previewChordType);

    if (scale == nullptr || tableChord == nullptr)
        return noUid;

    // The bass folder is found by name, at a depth that depends on the section: it is a category
    // under expressions, but one level deeper, inside a category, under moods and genres.
    auto octave = previewOctave;
    const auto& where = payload->path;
    const auto tree = getTreeForSection(where.section);

    if (where.section == static_cast<int>(BaseMenu::expressions) && where.category >= 0)
    {
        const auto names = ExpressionSets::getChildTypeNames(tree);

        // An index outside the tree means that the entry no longer matches the library, so no
        // preview is made.
        if (!juce::isPositiveAndBelow(where.category, names.size()))
            return noUid;

        if (names[where.category] == bassFolderName)
            octave = bassPreviewOctave;
    }
    else if ((where.section == static_cast<int>(BaseMenu::moods) || where.section == static_cast<int>(BaseMenu::genres))
             && where.folder >= 0)
    {
        const auto names = ExpressionSets::getChildTypeNames(tree, where.category);

        if (!juce::isPositiveAndBelow(where.folder, names.size()))
            return noUid;

        if (names[where.folder] == bassFolderName)
            octave = bassPreviewOctave;
    }

    // The table's chords are shared: the preview plays a copy.
    auto chord = std::make_shared<MusicTheory::Chord>(*tableChord);
    chord->setOctave(octave);

    constexpr auto context = ActionContext::silent();
    const auto clipUid = arrangement->createClip({ Clip::ContentType::noteSequence, "Chord" },
                                                 { .detached = false, .isChord = true }, context);
    auto* sequence = arrangement->getNoteSequence(clipUid);

    if (sequence == nullptr)
        return noUid;

    // The chord and the scale are set before the motion is attached and the transforms are
    // applied, as these work on what the sequence holds.
    sequence->setChordFromPitches(chord, context);
    sequence->setFollowsProjectScale(scale->getId(), false);

    auto& project = processor.getProject();

    // If the motion cannot be described or created, the clip is still made and plays the plain
    // chord.
    if (const auto motion = describeMotionOf(*library, where, payload->uuid, {}, nullptr))
        if (const auto uid = motion->create(project, arrangement->shouldSerialize(), context); uid != noUid)
            sequence->attachTransform(uid, context);

    // Clips that overlap on the preview track would play as one chord: each goes at its entry's place in the whole
    // catalogue, which is unique, rather than at its index within its category.
    const auto slot = findPosition(payload->pathText).value_or(payload->index);

    // Start times are multiples of the clip length, so neighbours touch without overlapping: at a
    // length of 1000 ticks, slot 5 runs from 5000 to 6000. All clips must have this one length for
    // that to hold.
    if (const auto master = arrangement->getMasterTrack())
        master->attachClip(clipUid, slot * length, length, context);

    sequence->reapplyTransforms();

    // Uids have a meaning only within their arrangement. When the preview arrangement has been
    // replaced, the uids remembered for the old one are dropped before the new one is added.
    if (previewClipsArrangement.lock() != arrangement)
    {
        previewClipsArrangement = arrangement;
        previewClipUids.clear();
    }

    previewClipUids.insert(clipUid);
    return clipUid;
}

// Returns false only when there is no preview arrangement. A uid that was not made here, or was
// released before, counts as done and gives true, so a second release does no harm.
bool MotionPopUpComponent::releasePreviewClip(Uid clipUid)
{
    const auto arrangement = processor.getPreviewArrangement();

    if (arrangement == nullptr)
        return false;

    // A clip made before a restore went with the arrangement it lay in; its uid may name another clip now.
    if (previewClipsArrangement.lock() != arrangement || previewClipUids.erase(clipUid) == 0)
        return true;

    constexpr auto context = ActionContext::silent();

    // The clip is taken off the track before it is deleted, so the track does not keep a reference
    // to a clip that is gone.
    if (const auto master = arrangement->getMasterTrack())
        master->detachClip(clipUid, context);

    arrangement->deleteClip(clipUid, context);
    return true;
}
} // namespace Orvanta::UI::Layout
