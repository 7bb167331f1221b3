// The index of every key name, alias and modifier word of both
// generations, which the compiler builds from the key tables.
#include "keys/key_name_index.h"

namespace {

constexpr uint32_t HashOf(const wchar_t* text) {
    uint32_t hash = KeyNameHashSeed;
    for (; *text; ++text) hash = KeyNameHash(hash, FoldAscii(*text));
    return hash;
}

// One generation's tables, as the parser reads them.
template <typename Row, size_t RowCount, typename Alias, size_t AliasCount> struct Generation {
    const Row (&rows)[RowCount];
    const Alias (&aliases)[AliasCount];

    // The row that a text names: the aliases are replaced in their order, so
    // that a replaced name meets the aliases after it, and then the last row
    // of that name counts. -1 for none.
    constexpr int RowNamedBy(const wchar_t* text) const {
        const wchar_t* name = text;
        for (const Alias& alias : aliases) {
            if (EqualsIgnoringCase(name, alias.alias)) name = alias.name;
        }
        int found = -1;
        for (size_t row = 0; row < RowCount; ++row) {
            if (EqualsIgnoringCase(name, rows[row].name)) found = static_cast<int>(row);
        }
        return found;
    }
};

constexpr Generation<LegacyKeyRow, LegacyKeyCount, LegacyKeyAlias, LegacyAliasCount> Legacy{LegacyKeyTable,
                                                                                            LegacyKeyAliases};
constexpr Generation<CurrentKeyRow, CurrentKeyCount, CurrentKeyAlias, CurrentAliasCount> Current{CurrentKeyTable,
                                                                                                 CurrentKeyAliases};

struct IndexBuilder {
    KeyNameIndexTable table{};
    int count = 0;

    // Enters a text once, with what it names in both generations.
    constexpr void Enter(KeyNameSource source, int index) {
        const wchar_t* text = KeyNameText(source, index);
        const uint32_t hash = HashOf(text);
        int slot = KeyNameSlot(hash);
        for (; table.slots[slot] != 0; slot = (slot + 1) % KeyNameSlots) {
            const KeyNameEntry& entry = table.entries[(table.slots[slot] & 0xFF) - 1];
            if (EqualsIgnoringCase(text, KeyNameText(entry.source, entry.index))) return;
        }
        KeyNameEntry entry{
            source,
            static_cast<uint8_t>(index),
            0,
            {static_cast<int8_t>(Legacy.RowNamedBy(text)), static_cast<int8_t>(Current.RowNamedBy(text))}};
        for (const ModifierWord& word : ModifierWords) {
            if (EqualsIgnoringCase(text, word.text)) entry.modifier = word.bit;
        }
        table.entries[count] = entry;
        ++count;
        table.slots[slot] = static_cast<uint16_t>(KeyNameFingerprint(hash) << 8 | static_cast<unsigned>(count));
    }

    template <typename Item, size_t Count> constexpr void EnterAll(KeyNameSource source, const Item (&)[Count]) {
        for (size_t i = 0; i < Count; ++i) Enter(source, static_cast<int>(i));
    }
};

constexpr IndexBuilder BuildKeyNameIndex() {
    IndexBuilder builder;
    builder.EnterAll(FromLegacyKey, LegacyKeyTable);
    builder.EnterAll(FromLegacyAlias, LegacyKeyAliases);
    builder.EnterAll(FromCurrentKey, CurrentKeyTable);
    builder.EnterAll(FromCurrentAlias, CurrentKeyAliases);
    builder.EnterAll(FromModifierWord, ModifierWords);
    return builder;
}

constexpr IndexBuilder Built = BuildKeyNameIndex();

// The longest run of probes any text needs, a free slot included.
constexpr int LongestProbe(const KeyNameIndexTable& table) {
    int longest = 0;
    for (int start = 0; start < KeyNameSlots; ++start) {
        int probes = 1;
        for (int slot = start; table.slots[slot] != 0; slot = (slot + 1) % KeyNameSlots) ++probes;
        if (probes > longest) longest = probes;
    }
    return longest;
}

}  // namespace

constexpr KeyNameIndexTable KeyNameIndex = Built.table;
static_assert(LongestProbe(KeyNameIndex) <= 16, "the name index needs a better spread");
