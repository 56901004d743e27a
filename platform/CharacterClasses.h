// What kind of character each code point is for laying out a line: whether
// the direct path (one character-map glyph per character) draws it right,
// whether it belongs to the character before it, whether it draws nothing.
// The one list of scripts drawn unshaped lives here.
#pragma once

#include <hb.h>

#include <cstddef>
#include <string_view>

namespace platform {

// Scripts drawn as the platform's plain text output draws them: one glyph
// per character from the character map, no kerning, no ligatures (Latin,
// Greek, Cyrillic, Armenian, Georgian, CJK, Hangul, Yi and the characters
// common to all scripts). Every other script is shaped with its features.
bool IsDirectScript(hb_script_t script);

// Unicode's Default_Ignorable_Code_Point: format characters, joiners,
// variation selectors, tags, fillers; drawn as nothing, with no advance.
bool IsDefaultIgnorable(char32_t cp);

// Characters that make a sequence with their neighbours, which only the
// shaping engine draws right: combining marks, variation selectors, joiners,
// regional indicators, emoji modifiers and conjoining Hangul jamo.
bool IsSequencePart(char32_t cp);

// Characters shown as emoji by default (Unicode's Emoji_Presentation), and
// regional indicators.
bool IsEmojiPresentation(char32_t cp);

// Characters the direct path draws right whatever surrounds them: of a
// direct script, left to right or neutral, neither part of a sequence nor
// ignorable.
bool IsDirectCharacter(char32_t cp);

// Where the cluster that starts at `start` ends: a base with the marks,
// variation selectors, modifiers, joined characters and ignorable ones
// after it, a flag's two regional indicators, a Hangul syllable's jamo.
std::size_t ClusterEnd(std::u32string_view text, std::size_t start);

// Whether a cluster is shown as an emoji: an emoji by default, or asked for
// with U+FE0F, a keycap or a skin-tone modifier (U+FE0E asks for text).
bool IsEmojiCluster(std::u32string_view cluster);

} // namespace platform
