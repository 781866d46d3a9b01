#pragma once
// What the HTML scanner tells the reader of its events, in the order of the bytes: the sink.
// A compile-time interface: the scanner is a template over its sink, so that the engine's text
// step, called for every stretch of text, stays inline in the scanner's loop.

#include <concepts>
#include <cstddef>
#include <string_view>

#include "tags/TagHead.h"

namespace velmara {

template <typename Sink>
concept HtmlSink = requires(Sink& sink, const char* text, size_t n, const TagHead& head,
                            std::string_view name, bool closing, std::string_view from, bool ends) {
    // `n` > 0 bytes of text; 16 bytes past them can be read.
    { sink.Text(text, n) } -> std::same_as<void>;
    // A tag that begins "<BR" or "<br": the piece ends with its line feed.
    { sink.BreakTag() } -> std::same_as<void>;
    // Any other start or end tag, where its "<" stands: its head, its name (the head's, up to a
    // delimiter or a "/"), whether it is an end tag, and the text from its "<" to the end of
    // what the scanner reads (its attributes, as far as the piece holds them).
    { sink.Tag(head, name, closing, from) } -> std::same_as<void>;
    // The bytes of a tag past what `from` held, as they are read in the pieces after it: up to
    // the piece's end (and a "\n" for a line break the piece's end dropped) or, `ends`, up to
    // and with the tag's ">".
    { sink.TagRest(text, n, ends) } -> std::same_as<void>;
    // A piece that ends in text with its line's break dropped: the text before it and the text
    // after it are joined here.
    { sink.LineJoin() } -> std::same_as<void>;
};

}  // namespace velmara
