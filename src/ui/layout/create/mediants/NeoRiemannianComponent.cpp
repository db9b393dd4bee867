/*
 * Builds the rows, options and captions of the tool and keeps them in step with the voicing
 * parameter and the clip selection. A change of the parameter is brought to the message thread,
 * where the manager rebuilds the rows and the source chord of each is read again into flags. Paint
 * chooses the result names from flags and does not look at the chords, so whatever changes a row
 * has to be followed by a refresh of its flags. A selected chord takes another path: if the option
 * is on, it fills the next row through the manager.
 */
#include "ui/layout/create/mediants/NeoRiemannianComponent.h"

#include "core/music_theory/Chord.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/style/Fonts.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Rows = State::CreateArrangementManager;
namespace Palette = Style::Palette;
namespace Ids = ParameterIds;

// The strip of row 3 starts at 84 + 84 * 3 = 336 and ends at 396, above the divider at 403.
constexpr int rowSpacing = 84;
constexpr int stripX = 346;
constexpr int firstStripY = 84;
constexpr int stripWidth = 566;
constexpr int stripHeight = 60;
constexpr int toggleX = 919;
constexpr int firstToggleY = 88;
constexpr int toggleSize = 44;

constexpr std::array darkDividers { 151, 235, 319, 403 };
constexpr std::array lightDividers { 152, 236, 320 };

// The names stand under the five result cells, which follow the source and the gap.
constexpr int firstResultX = 160;
// Five cells from 160 on end at 160 + 5 * 80 = 560, just inside the strip's width of 566.
constexpr int resultWidth = 80;
constexpr int resultHeight = 12;
// The names start this far above the foot of the strip: the first strip ends at 84 + 60 = 144, so
// its names run from 136 to 148.
constexpr int resultRise = 8;
constexpr float resultFontHeight = 8.5f;

// A short bar marks the gap between the source and its results.
constexpr float gapBarX = 459.0f;
constexpr int gapBarY = 109;
// The bar spans 459 to 475 and so ends before the first result cell, at 346 + 160 = 506.
constexpr float gapBarWidth = 16.0f;
constexpr float gapBarCorner = 2.0f;

constexpr float columnHeadFontHeight = 10.0f;
constexpr int columnHeadY = 42;
constexpr int columnHeadHeight = 24;

struct ColumnHead
{
    const char* text;
    int x;
    int width;
};

// The order must match that of resultNames, since both name the same cells from left to right.
// Each x is measured from the component and not from the strip, so moving stripX does not move the
// heads.
constexpr std::array<ColumnHead, NeoRiemannianComponent::numResults> columnLayout { {
    { "PARALLEL", 507, 73 },
    { "LEADING TONE\nEXCHANGE", 589, 85 },
    { "RELATIVE", 671, 79 },
    { "NEBENVER-\nWANDT", 751, 80 },
    { "SLIDE", 831, 81 },
} };

constexpr std::array bindZones { Bind::Zone::createNeoRiemTrack1, Bind::Zone::createNeoRiemTrack2,
                                 Bind::Zone::createNeoRiemTrack3, Bind::Zone::createNeoRiemTrack4 };

// Null for a clip of other content, for a sequence not marked as a chord and for one that has lost
// its chord, so callers need a single test.
Rows::ChordPtr chordOf(const Core::Sequencer::Clip& clip)
{
    const auto* notes = clip.getNoteSequence();

    if (clip.getContentType() != Core::Sequencer::Clip::ContentType::noteSequence || notes == nullptr
        || !notes->isChord() || notes->getChord() == nullptr)
        return nullptr;

    return notes->getChord()->getChord(true);
}

/** The chord that a row grew from: that of its first clip, when that is a chord. */
Rows::ChordPtr sourceChordOf(const Rows::Row& row)
{
    // A row does not own its arrangement; the lock keeps it alive while its clips are looked up.
    const auto arrangement = row.lock();
    const auto track = CreateRows::masterTrackOf(row);

    if (arrangement == nullptr || track == nullptr)
        return nullptr;

    // The earliest start decides, not the order in which clips were added. If that clip is not a
    // chord, later ones are not tried.
    const auto order = track->getClipUidsSortedByStart();

    if (order.empty())
        return nullptr;

    const auto first = arrangement->getClip(order.front());
    return first != nullptr ? chordOf(*first) : nullptr;
}
} // namespace

NeoRiemannianComponent::NeoRiemannianComponent(Plugin::PluginAudioProcessor& processorToUse,
                                               Utility::ClipSelection* selection)
    : processor(processorToUse),
      selectOnClickToggle(processorToUse.getParameterManager(), Ids::neoRiemannianSelectOnClick)
{
    const auto addOption =
        [this](juce::Button& button, juce::Label& label, const juce::String& text, const juce::String& tooltip)
    {
        addAndMakeVisible(button);
        CreateRows::addRowLabel(*this, label, text);
        button.setTooltip(tooltip);
        label.setTooltip(tooltip);
    };

    addOption(minimizeMovementRadio, minimizeMovementLabel, "Minimize Movement", Tooltips::Create::minimiseMovement);
    addOption(triadsOnlyRadio, triadsOnlyLabel, "Triads Only", Tooltips::Create::triadsOnly);
    addOption(selectOnClickToggle, selectOnClickLabel, "Select on Click", Tooltips::Create::addToNextRow);

    // The radios show the parameter; a click chooses the option it stands for.
    minimizeMovementRadio.setClickingTogglesState(false);
    triadsOnlyRadio.setClickingTogglesState(false);
    minimizeMovementRadio.onClick = [this] { toggleMinimizeMovement(true); };
    triadsOnlyRadio.onClick = [this] { toggleMinimizeMovement(false); };

    for (std::size_t column = 0; column < columnHeads.size(); ++column)
    {
        auto& head = columnHeads[column];
        head.setText(columnLayout[column].text, juce::dontSendNotification);
        head.setFont(Style::getMediumTypeface().withPointHeight(columnHeadFontHeight));
        head.setColour(juce::Label::textColourId, Palette::whiteAt30);
        head.setJustificationType(juce::Justification::topLeft);
        head.setBorderSize({});
        head.setInterceptsMouseClicks(false, false);
        addAndMakeVisible(head);
    }

    const auto manager = processor.getCreateArrangementManager();
    const auto makeStrip = [&processorToUse, selection](const CreateRows::TrackPtr& track)
    { return std::make_unique<Strip>(processorToUse, track, selection); };

    // A row is made for each index even without a manager, so that rows and flags can be indexed
    // alike.
    for (int index = 0; index < numRows; ++index)
    {
        auto row = manager != nullptr ? manager->getNeoRiemannianTrack(index) : Rows::Row {};
        auto& made = *rows.emplace_back(std::make_unique<CreateRows::ChordRow<Strip>>(
            processor, std::move(row), bindZones[static_cast<std::size_t>(index)], makeStrip));
        made.addTo(*this);

        // A drop reaches the strip without passing through chordSelected, so the names are
        // refreshed from here. Capturing this is sound because the strip belongs to a member of
        // this component.
        if (auto* strip = made.getStrip())
            strip->onChordDropped = [this, index] { refreshRow(index); };
    }

    addAndMakeVisible(clearButton);
    CreateRows::addRowLabel(*this, clearLabel, "Clear All");
    clearButton.setTooltip(Tooltips::Create::clearNeoRiemannian);
    clearLabel.setTooltip(Tooltips::Create::clearNeoRiemannian);
    clearButton.onClick = [this] { clearAll(); };

    // The listener is added after the rows, which its callback reads, and before showVoicing first
    // reads the parameter, so that no change falls between the two.
    processor.getParameterManager().addListener(Ids::neoRiemannianMinimizeMovement, this);
    showVoicing();

    // The rows outlive the editor: a tool made again names what they hold.
    refreshRows();

    if (selection != nullptr)
        selectionObserver.emplace(*this, *selection);
}

NeoRiemannianComponent::~NeoRiemannianComponent()
{
    // The order matters: once the listener is gone no new update can be triggered, and the cancel
    // at the end then drops one that was still waiting. Cancelling first would leave room for
    // another to be queued on an object about to go.
    processor.getParameterManager().removeListener(Ids::neoRiemannianMinimizeMovement, this);
    selectionObserver.reset();
    cancelPendingUpdate();
}

void NeoRiemannianComponent::setContentOffset(int offset)
{
    // The rows and labels move through resized; the result names, dividers and gap bars are
    // painted, so they need the repaint.
    contentOffset = offset;
    resized();
    repaint();
}

// In the usual theory C major leads to C minor, E minor, A minor, F minor and C sharp minor, and C
// minor to C major, A flat major, E flat major, G major and B major. Hence the fourth name is a
// minor subdominant in one list and a major dominant in the other. The lists are static, so the
// returned reference stays valid.
const std::array<juce::String, NeoRiemannianComponent::numResults>&
NeoRiemannianComponent::resultNames(bool sourceIsMinor)
{
    static const std::array<juce::String, numResults> ofMajor { "Parallel Minor", "Leading Tone", "Relative Minor",
                                                                "Min. Subdominant", "Common Third" };
    static const std::array<juce::String, numResults> ofMinor { "Parallel Major", "Leading Tone", "Relative Major",
                                                                "Maj. Dominant", "Common Third" };
    return sourceIsMinor ? ofMinor : ofMajor;
}

//======================================================================================================================
void NeoRiemannianComponent::toggleMinimizeMovement(bool minimizeMovement)
{
    // Only the parameter is written. The radios follow when its change comes back through
    // parameterChanged, in the same way as for a change made elsewhere.
    processor.getParameterManager().setValue(Ids::neoRiemannianMinimizeMovement, minimizeMovement ? 1.0f : 0.0f);
}

// The id is not looked at, because the listener is registered for one parameter only. Off the
// message thread the work is put off, since it touches components.
void NeoRiemannianComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        voicingChanged();
    else
        triggerAsyncUpdate();
}

void NeoRiemannianComponent::handleAsyncUpdate()
{
    voicingChanged();
}

// Without a manager the rebuild is left out, but the radios still follow the parameter.
void NeoRiemannianComponent::voicingChanged()
{
    if (const auto manager = processor.getCreateArrangementManager())
        manager->rebuildTracks();

    // The rebuilt rows are read again, so that their names follow what they now hold.
    refreshRows();
    showVoicing();
}

// One value sets both radios in opposite ways, so exactly one is on. No notification is sent,
// which keeps the update from looking like a user's choice.
void NeoRiemannianComponent::showVoicing()
{
    const auto minimizes = processor.getParameterManager().isOn(Ids::neoRiemannianMinimizeMovement);
    minimizeMovementRadio.setToggleState(minimizes, juce::dontSendNotification);
    triadsOnlyRadio.setToggleState(!minimizes, juce::dontSendNotification);
    minimizeMovementLabel.setColour(juce::Label::textColourId, CreateRows::optionCaptionColour(minimizes));
    triadsOnlyLabel.setColour(juce::Label::textColourId, CreateRows::optionCaptionColour(!minimizes));
}

void NeoRiemannianComponent::refreshRows()
{
    for (int index = 0; index < numRows; ++index)
        refreshRow(index);
}

// An index out of range is allowed and ignored: chordSelected passes index + 1, which lies past
// the end when the chord is in the last row.
void NeoRiemannianComponent::refreshRow(int index)
{
    if (!juce::isPositiveAndBelow(index, numRows))
        return;

    // A chord without a type counts as not minor, so its row gets the names for a major source.
    const auto chord = sourceChordOf(rows[static_cast<std::size_t>(index)]->getRow());

    // A row without a source chord has no results to name.
    flags[static_cast<std::size_t>(index)] = { .filled = chord != nullptr,
                                               .sourceIsMinor = chord != nullptr && chord->getType() != nullptr
                                                                && chord->getType()->isMinor() };
    repaint();
}

//======================================================================================================================
void NeoRiemannianComponent::onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected)
{
    // The option is read at the moment of selection, so turning it on does nothing for a clip that
    // is already selected.
    if (selected && clip != nullptr && processor.getParameterManager().isOn(Ids::neoRiemannianSelectOnClick))
        chordSelected(*clip);
}

// A chord selected in row 0 becomes the source of row 1, and flags[1] is then read from the filled
// row; refreshing before the fill would name the old source.
void NeoRiemannianComponent::chordSelected(const Clip& clip)
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    std::vector<Rows::Row> shown;

    for (const auto& row : rows)
        shown.push_back(row->getRow());

    const auto index = CreateRows::indexOfRowHolding(shown, clip);

    if (index == Rows::notFound)
        return;

    const auto chord = chordOf(clip);

    // The chord is tested first, so a clip that is not one never reaches changeTo and leaves
    // handled as it was. When changeTo returns false, nothing is filled.
    if (chord == nullptr || !handled.changeTo(clip))
        return;

    manager->fillNextNeoRiemannianRow(chord, index);
    refreshRow(index + 1);
}

void NeoRiemannianComponent::clearAll()
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    manager->clearNeoRiemannianTracks();
    // Resetting the flags directly spares reading every row again; paint draws no names where
    // filled is false.
    flags.fill({});
    repaint();
}

//======================================================================================================================
void NeoRiemannianComponent::resized()
{
    const auto o = contentOffset;
    minimizeMovementLabel.setBounds(111, o + 80, 135, 29);
    triadsOnlyLabel.setBounds(111, o + 104, 85, 29);
    minimizeMovementRadio.setBounds(95, o + 87, 20, 20);
    triadsOnlyRadio.setBounds(95, o + 111, 20, 20);
    selectOnClickLabel.setBounds(111, o + 164, 106, 29);
    selectOnClickToggle.setBoundsAround({ 100, o + 173, 11, 11 }, 10);

    for (std::size_t column = 0; column < columnHeads.size(); ++column)
        columnHeads[column].setBounds(columnLayout[column].x, o + columnHeadY, columnLayout[column].width,
                                      columnHeadHeight);

    for (int index = 0; index < numRows; ++index)
        rows[static_cast<std::size_t>(index)]->setBounds(
            { stripX, o + firstStripY + rowSpacing * index, stripWidth, stripHeight },
            { toggleX, o + firstToggleY + rowSpacing * index, toggleSize, toggleSize });

    clearButton.setBounds(938, o + 426, 20, 20);
    clearLabel.setBounds(952, o + 421, 68, 29);
}

void NeoRiemannianComponent::paint(juce::Graphics& g)
{
    CreateRows::paintToolBackground(g, *this);

    CreateRows::paintRowDividers(g, getWidth(), darkDividers, lightDividers, contentOffset);

    g.setFont(Style::getMediumTypeface().withPointHeight(resultFontHeight));
    g.setColour(CreateRows::captionColour);

    // The names need both a strip to be placed under and a source chord; the gap bars further down
    // are drawn for every row.
    for (int index = 0; index < numRows; ++index)
        if (const auto* strip = rows[static_cast<std::size_t>(index)]->getStrip())
            if (const auto& rowFlags = flags[static_cast<std::size_t>(index)]; rowFlags.filled)
                paintResultNames(g, *strip, rowFlags);

    g.setColour(Palette::teal396B6E);

    for (int index = 0; index < numRows; ++index)
        g.fillRoundedRectangle(gapBarX, static_cast<float>(contentOffset + gapBarY + rowSpacing * index), gapBarWidth,
                               1.0f, gapBarCorner);
}

// With the first strip at x 346 and 566 wide, the names start at 506, 586, 666, 746 and 826, and
// the last ends at 906, within the right edge at 912.
void NeoRiemannianComponent::paintResultNames(juce::Graphics& g, const Strip& strip, const RowFlags& rowFlags) const
{
    const auto bounds = strip.getBounds();
    // A strip lower than resultRise would put the names above its own top; the maximum holds them
    // at that top.
    const auto top = std::max(bounds.getBottom() - resultRise, bounds.getY());
    auto x = bounds.getX() + firstResultX;

    for (const auto& name : resultNames(rowFlags.sourceIsMinor))
    {
        // In a narrower strip the names are cut at its right edge. At a width of 300 the edge is
        // 646: the first name gets 80, the second 60, and the third would get -20, which ends the
        // loop.
        const auto width = std::min(resultWidth, bounds.getRight() - x);

        if (width <= 0)
            return;

        g.drawText(name, x, top, width, resultHeight, juce::Justification::centred, true);
        x += resultWidth;
    }
}
} // namespace Orvanta::UI::Layout
