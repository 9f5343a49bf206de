/*
 * Turns a PresetSnapshot into a state document and back, and edits single extras of a stored
 * preset. makePresetDocument builds the params and extras, and writePresetFile hands the document
 * to writePresetXmlAtomically. readPresetXml checks the path, the size and the byte count read,
 * and the nesting depth, before any parse. readPresetFile turns the parsed document into a
 * snapshot. updatePresetNoteAndTags and storeEditorWidthInDefault change extras of a read document
 * in place and write all of it back. Only the Default preset carries the editor width, and a save
 * over the Default keeps it.
 */
#include "core/storage/PresetFile.h"
#include "core/SafeNumberText.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/ModeTexts.h"
#include "core/ParameterIds.h"
#include "core/storage/ParameterRangeLookup.h"
#include "core/storage/PresetValueText.h"
#include "core/storage/StoreLock.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "core/storage/XmlNestingDepth.h"
#include "core/storage/XmlReading.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"

#include <cmath>

namespace storage
{
namespace PresetKeys
{
    const juce::String name { "vx_halvesa_presetname" };
    const juce::String note { "vx_halvesa_presetnote" };
    const juce::String tags { "vx_halvesa_presettags" };
}

const juce::String widthOnlyDefaultNote { "Window size only - no startup sound is stored here yet. Save over this preset to set one." };

namespace
{
    // An empty result tells makePresetDocument to store the raw double instead. A stepped range
    // snaps the value and prints it with the larger decimal count of interval and start. Example:
    // interval 0.25 and start 0.5 give two decimals, so 0.6 snaps to 0.5 and is written with two
    // decimals.
    juce::String makeValueText (const juce::String& id, float value, const ParameterRangeLookup* ranges)
    {
        const auto* range = ranges != nullptr ? ranges->findRange (id) : nullptr;
        if (range == nullptr)
            return {};

        if (range->interval <= 0.0f)
            return formatParameterValue (value);

        const auto snapped = range->snapToLegalValue (value);
        const auto intervalDecimals = countDecimalPlaces (range->interval);
        const auto startDecimals = countDecimalPlaces (range->start);
        // When either decimal count comes back negative, the snapped value is written in the plain
        // parameter format instead.
        if (intervalDecimals < 0 || startDecimals < 0)
            return formatParameterValue (snapped);
        return formatWithDecimals (snapped, juce::jmax (intervalDecimals, startDecimals));
    }

    // Always appends a new extra without looking for one with the same id. It suits only the fresh
    // document makePresetDocument builds; setExtraValue edits an existing one.
    void addExtra (juce::XmlElement& root, const juce::String& id, const juce::String& value)
    {
        auto* extra = root.createNewChildElement (StateKeys::extraChild);
        extra->setAttribute ("id", id);
        extra->setAttribute ("value", value);
    }

    juce::String describeNotAPreset() { return "it is not a " + ProductInfo::productName + " preset"; }

    /** The document of a file whose root is "HLVS" in any letter case, else nullptr and why. */
    std::unique_ptr<juce::XmlElement> readStateDocument (const juce::File& file, juce::String& problem)
    {
        auto xml = readPresetXml (file, problem);
        // The root tag matches in any letter case here. readPresetFile requires the exact tag, so
        // a document can pass this check and still not load as a snapshot.
        if (xml != nullptr && ! xml->getTagName().equalsIgnoreCase (StateKeys::stateType))
        {
            problem = describeNotAPreset();
            return {};
        }
        return xml;
    }
}

juce::String resolveParameterAlias (const juce::String& id)
{
    static const std::map<juce::String, juce::String> aliases {};
    const auto found = aliases.find (id);
    return found != aliases.end() ? found->second : id;
}

std::unique_ptr<juce::XmlElement> makePresetDocument (const PresetSnapshot& snapshot,
                                                      const ParameterRangeLookup* ranges,
                                                      int editorWidth)
{
    auto root = std::make_unique<juce::XmlElement> (StateKeys::stateType);
    root->setAttribute ("fmt", "1");

    for (const auto& [id, value] : snapshot.values)
    {
        auto* param = root->createNewChildElement (StateKeys::paramChild);
        param->setAttribute ("id", id);
        // A parameter whose range is known is written as formatted text; any other parameter is
        // written as a double.
        const auto text = makeValueText (id, value, ranges);
        if (text.isNotEmpty())
            param->setAttribute ("value", text);
        else
            param->setAttribute ("value", (double) value);
    }

    addExtra (*root, PresetKeys::name, snapshot.name);
    addExtra (*root, PresetKeys::note, snapshot.description);
    addExtra (*root, PresetKeys::tags, joinTags (snapshot.tags));

    // Only a positive width is written, and writePresetFile passes one only for the Default
    // preset.
    if (editorWidth > 0)
        addExtra (*root, StateKeys::width, juce::String (editorWidth));

    return root;
}

juce::Result writePresetFile (const juce::File& target, const PresetSnapshot& snapshot, const ParameterRangeLookup* ranges)
{
    // juce::File would write such a name as other bytes: another file than the one meant.
    if (Platform::hasNonUtf8Bytes (target.getFullPathName()))
        return juce::Result::fail ("its path is not valid UTF-8");

    // On a case-sensitive file system only the exact path is the Default.
    const auto keepsWidth = target == getDefaultPresetFile() && target != juce::File();
    // Saving over the Default reads the width it already stores and writes it again, so the window
    // size survives a new startup sound. When none can be read, readDefaultEditorWidth gives 0 and
    // no width extra is written.
    const auto document = makePresetDocument (snapshot, ranges, keepsWidth ? readDefaultEditorWidth() : 0);

    const auto folder = target.getParentDirectory();
    // The bank folder is created only when it is missing; any failure is reported with what blocks
    // that folder.
    if (! folder.isDirectory() && createBankFolder (folder).failed())
        return juce::Result::fail (describeWhatBlocksFolder (folder));

    return writePresetXmlAtomically (target, *document);
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file, juce::String& problem)
{
    // Cleared first, so an empty problem always goes with a returned document.
    problem.clear();

    // Root could open a file nobody may read; it stays unread for root too. A name that is
    // not UTF-8 would be opened by juce::File as other bytes, perhaps another file.
    if (file.getFullPathName().isEmpty())
        problem = WriteFailureTexts::noPlace;
    else if (Platform::hasNonUtf8Bytes (file.getFullPathName()))
        problem = "its path is not valid UTF-8";
    else if (! file.existsAsFile())
        problem = file.isDirectory() ? "it is a folder" : "it is gone";
    else if (Platform::isReadProtected (file))
        problem = "no permission to read it";
    if (problem.isNotEmpty())
        return {};

    const auto size = file.getSize();
    // A size of 0 or less covers both an empty file and a size that could not be read; the upper
    // limit keeps a huge file out of memory.
    if (size <= 0 || size > PresetFileLimits::maxFileBytes)
    {
        problem = size <= 0 ? "it is empty" : "it is far too large for a preset";
        return {};
    }

    juce::MemoryBlock bytes;
    {
        juce::FileInputStream in (file);
        // One byte beyond the size seen: a file that grew meanwhile is refused, not cut.
        if (! in.openedOk() || (juce::int64) in.readIntoMemoryBlock (bytes, (ssize_t) size + 1) != size)
        {
            problem = in.openedOk() ? "it changed while it was read" : "it could not be opened";
            return {};
        }
    }

    std::unique_ptr<juce::XmlElement> xml;
    // Depth is measured on the raw bytes before parsing, so a document nested too deeply never
    // reaches the parser; it then reads as damaged.
    if (getMaxXmlNestingDepth (bytes.getData(), bytes.getSize()) <= XmlNesting::maxDepth)
        xml = readXmlContainer (bytes.getData(), bytes.getSize());
    if (xml == nullptr)
        problem = "it is damaged or not a preset";
    return xml;
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    juce::String ignored;
    return readPresetXml (file, ignored);
}

bool readPresetFile (const juce::File& file, PresetSnapshot& out)
{
    juce::String ignored;
    return readPresetFile (file, out, ignored);
}

bool readPresetFile (const juce::File& file, PresetSnapshot& out, juce::String& problem)
{
    const auto xml = readPresetXml (file, problem);
    if (xml == nullptr)
        return false;
    if (xml->getTagName() != StateKeys::stateType)
    {
        problem = describeNotAPreset();
        return false;
    }

    PresetSnapshot snapshot;
    // A document with no fmt attribute counts as format 1.
    snapshot.fmt = xml->getIntAttribute ("fmt", 1);
    // The name always comes from the file name; the stored name extra is not read back.
    snapshot.name = getPresetNameFromFile (file);

    for (auto* child : xml->getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase (StateKeys::paramChild))
        {
            const auto id = resolveParameterAlias (child->getStringAttribute ("id"));
            if (id.isEmpty() || ! child->hasAttribute ("value"))
                continue;
            // A later param with the same resolved id replaces the earlier value. Text that is not
            // finite, or that lies beyond float's range, is skipped.
            const auto value = SafeNumberText::readDouble (child->getStringAttribute ("value"));
            // Beyond float's range the narrowing would be undefined; such a value is no
            // parameter value anyway.
            if (std::isfinite (value) && std::abs (value) <= (double) std::numeric_limits<float>::max())
                snapshot.values[id] = (float) value;
        }
        else if (tag.equalsIgnoreCase (StateKeys::extraChild))
        {
            const auto id = child->getStringAttribute ("id");
            // Only the note and the tags extras are read; name, width and any other extras are
            // ignored.
            if (id == PresetKeys::note)
                snapshot.description = child->getStringAttribute ("value");
            else if (id == PresetKeys::tags)
                snapshot.tags = splitTags (child->getStringAttribute ("value"));
        }
    }

    // out changes only here, so a failed read leaves the caller's snapshot as it was.
    out = std::move (snapshot);
    return true;
}

juce::Result updatePresetNoteAndTags (const juce::File& file, const juce::String& description, const juce::StringArray& tags)
{
    juce::String problem;
    auto xml = readStateDocument (file, problem);
    if (xml == nullptr)
        return juce::Result::fail (problem);

    // Mode sentences are stripped and none is added, because apply is false. Params and every
    // other extra stay exactly as read.
    setExtraValue (*xml, PresetKeys::note, applyModeSentence (description, false, 0));
    setExtraValue (*xml, PresetKeys::tags, joinTags (tags));
    return writePresetXmlAtomically (file, *xml);
}

// Leaves exactly one extra with this id, whose id matches exactly while its tag may differ in
// case. The first match keeps its place and gets the new value, later matches are removed, and a
// new extra is appended when there is none.
void setExtraValue (juce::XmlElement& root, const juce::String& key, const juce::String& value)
{
    juce::XmlElement* first = nullptr;
    juce::Array<juce::XmlElement*> duplicates;

    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (StateKeys::extraChild) && child->getStringAttribute ("id") == key)
        {
            if (first == nullptr)
                first = child;
            else
                duplicates.add (child);
        }

    // Removed only after the loop, so the child iteration is not disturbed by its own removals.
    for (auto* duplicate : duplicates)
        root.removeChildElement (duplicate, true);

    if (first == nullptr)
    {
        first = root.createNewChildElement (StateKeys::extraChild);
        first->setAttribute ("id", key);
    }
    first->setAttribute ("value", value);
}

void setExtraIntValue (juce::XmlElement& root, const juce::String& key, int value)
{
    setExtraValue (root, key, juce::String (value));
}

int readDefaultEditorWidth()
{
    juce::String ignored;
    const auto xml = readStateDocument (getDefaultPresetFile(), ignored);
    if (xml == nullptr)
        return 0;

    for (auto* child : xml->getChildIterator())
    {
        // Only the first width extra decides; an invalid one gives 0 even when a later one is
        // valid.
        if (! child->getTagName().equalsIgnoreCase (StateKeys::extraChild) || child->getStringAttribute ("id") != StateKeys::width)
            continue;

        const auto value = SafeNumberText::readDouble (child->getStringAttribute ("value", "0"));
        // Range first: converting a huge or non-finite double to int is undefined.
        if (! std::isfinite (value) || value < BankLimits::minEditorWidth - 1 || value > BankLimits::maxEditorWidth + 1)
            return 0;
        const auto width = (int) std::nearbyint (value); // the default rounding mode: halves to even
        return (width >= BankLimits::minEditorWidth && width <= BankLimits::maxEditorWidth) ? width : 0;
    }
    return 0;
}

juce::Result storeEditorWidthInDefault (int width)
{
    // Read, changed and written in the bank's turn, so a startup sound saved from another
    // instance meanwhile is not written back over with the old values.
    const StoreLock turn (StoreLock::Store::bank);
    if (turn.isBusy())
        return juce::Result::fail (describeStoreBusy (StoreLock::Store::bank));

    const auto file = getDefaultPresetFile();
    std::unique_ptr<juce::XmlElement> xml;

    // A missing Default becomes a new document holding only the note that it stores a window size
    // and no sound yet. An empty path builds that document too, then fails with noPlace before any
    // write.
    if (file == juce::File() || ! file.existsAsFile())
    {
        xml = std::make_unique<juce::XmlElement> (StateKeys::stateType);
        xml->setAttribute ("fmt", "1");
        auto* note = xml->createNewChildElement (StateKeys::extraChild);
        note->setAttribute ("id", PresetKeys::note);
        note->setAttribute ("value", widthOnlyDefaultNote);
    }
    else
    {
        juce::String problem;
        xml = readStateDocument (file, problem);
        if (xml == nullptr)
            return juce::Result::fail (problem);
    }

    // Replaces any width already stored and removes duplicates; the params and the other extras
    // are written back unchanged.
    setExtraIntValue (*xml, StateKeys::width, width);

    if (file == juce::File())
        return juce::Result::fail (WriteFailureTexts::noPlace);
    if (! file.getParentDirectory().isDirectory() && createBankFolder (file.getParentDirectory()).failed())
        return juce::Result::fail (describeWhatBlocksFolder (file.getParentDirectory()));
    return writePresetXmlAtomically (file, *xml);
}
}
