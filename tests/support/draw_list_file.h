/*
 * Turns a draw list into one JSON object and back. Each sprite name is stored once in a table and
 * commands refer to it by index, while texts, borders and slices keep the order of their lists.
 * Records are arrays without field names, so writer and reader must agree on each position. A
 * change to one side needs the same change on the other and makes frames recorded earlier
 * unreadable or wrong.
 */
#pragma once
// A DrawList written to and read from JSON, exactly: the renderer's tests draw recorded frames of the
// game without running the game (which changes as it is played and built). Numbers are kept as the
// bits of their floats, so a frame read back is the frame recorded, to the last bit.
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/draw_list.h"

namespace draw_list_file {

// 1.0f becomes the integer 1065353216. Negative zero and NaN survive this way too, whereas the
// JSON library writes a NaN as null.
inline uint32_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}
// The reverse of Bits: 1065353216 gives 1.0f again.
inline float Float(const nlohmann::json& j) {
    return std::bit_cast<float>(j.get<uint32_t>());
}
// Four bit patterns in the order x, y, w, h, which RectOf reads back by position.
inline nlohmann::json RectJson(const engine::Rect& r) {
    return {Bits(r.x), Bits(r.y), Bits(r.w), Bits(r.h)};
}
inline engine::Rect RectOf(const nlohmann::json& j) {
    return {Float(j[0]), Float(j[1]), Float(j[2]), Float(j[3])};
}
// The order is r, g, b, a, and ColorOf relies on it.
inline nlohmann::json ColorJson(const engine::Color& c) {
    return {Bits(c.r), Bits(c.g), Bits(c.b), Bits(c.a)};
}
inline engine::Color ColorOf(const nlohmann::json& j) {
    engine::Color c;
    c.r = Float(j[0]);
    c.g = Float(j[1]);
    c.b = Float(j[2]);
    c.a = Float(j[3]);
    return c;
}

// Sprites by their index in "sprites", the ids the frame names.
inline nlohmann::json ToJson(const engine::DrawList& list) {
    nlohmann::json out;
    out["clear"] = ColorJson(list.clear);
    std::map<std::string, size_t> index;
    std::vector<std::string> names;
    // Made an array at once, so a frame without commands is stored as [] and not as null.
    nlohmann::json commands = nlohmann::json::array();
    for (const engine::DrawCommand& c : list.commands) {
        const std::string& name = c.sprite.str();
        // emplace leaves an existing entry alone and returns it. Commands with the sprites a, b, a
        // get the indices 0, 1, 0, and the table holds a and b.
        auto [it, added] = index.emplace(name, names.size());
        if (added) names.push_back(name);
        // The third value packs two flags: 1 for sliced, 2 for flip_x, 3 for both.
        commands.push_back({static_cast<int>(c.kind), it->second, (c.sliced ? 1 : 0) | (c.flip_x ? 2 : 0),
                            c.extra, RectJson(c.dst), ColorJson(c.color), RectJson(c.clip)});
    }
    out["sprites"] = names;
    out["commands"] = std::move(commands);
    nlohmann::json texts = nlohmann::json::array();
    // Four values stay an array here, although the first one is a string.
    for (const engine::TextData& t : list.texts) texts.push_back({t.text, Bits(t.font_size), t.align, t.shrink_to_fit});
    out["texts"] = std::move(texts);
    nlohmann::json borders = nlohmann::json::array();
    for (const engine::BorderData& b : list.borders) {
        nlohmann::json colors = nlohmann::json::array();
        for (const engine::Color& k : b.colors) colors.push_back(ColorJson(k));
        // Position 0 holds the four widths and position 1 the colours in the same order.
        borders.push_back({{Bits(b.widths[0]), Bits(b.widths[1]), Bits(b.widths[2]), Bits(b.widths[3])}, colors});
    }
    out["borders"] = std::move(borders);
    nlohmann::json slices = nlohmann::json::array();
    for (const engine::SliceData& s : list.slices)
        slices.push_back({{Bits(s.borders[0]), Bits(s.borders[1]), Bits(s.borders[2]), Bits(s.borders[3])}, Bits(s.scale)});
    out["slices"] = std::move(slices);
    return out;
}

// Throws nlohmann's exceptions on a malformed file.
inline engine::DrawList FromJson(const nlohmann::json& in) {
    engine::DrawList list;
    list.clear = ColorOf(in.at("clear"));
    const auto& names = in.at("sprites");
    for (const auto& j : in.at("commands")) {
        engine::DrawCommand c;
        // The kind is stored as its number, so renumbering the enum would change what recorded
        // frames draw.
        c.kind = static_cast<engine::DrawCommand::Kind>(j.at(0).get<int>());
        // The index is looked up in the name table, and at throws if it lies past the end.
        c.sprite = names.at(j.at(1).get<size_t>()).get<std::string>();
        const int flags = j.at(2).get<int>();
        // A stored 3 sets both flags, a 2 just flip_x.
        c.sliced = (flags & 1) != 0;
        c.flip_x = (flags & 2) != 0;
        c.extra = j.at(3).get<uint32_t>();
        c.dst = RectOf(j.at(4));
        c.color = ColorOf(j.at(5));
        c.clip = RectOf(j.at(6));
        list.commands.push_back(c);
    }
    for (const auto& j : in.at("texts")) {
        engine::TextData t;
        t.text = j.at(0).get<std::string>();
        t.font_size = Float(j.at(1));
        t.align = j.at(2).get<int>();
        t.shrink_to_fit = j.at(3).get<bool>();
        list.texts.push_back(t);
    }
    for (const auto& j : in.at("borders")) {
        engine::BorderData b;
        // Reads exactly four widths and then four colours; at throws if one is missing.
        for (int i = 0; i < 4; ++i) b.widths[i] = Float(j.at(0).at(i));
        for (int i = 0; i < 4; ++i) b.colors[i] = ColorOf(j.at(1).at(i));
        list.borders.push_back(b);
    }
    for (const auto& j : in.at("slices")) {
        engine::SliceData s;
        for (int i = 0; i < 4; ++i) s.borders[i] = Float(j.at(0).at(i));
        // The scale follows the array of four borders, at position 1, as the writer put it.
        s.scale = Float(j.at(1));
        list.slices.push_back(s);
    }
    return list;
}

}  // namespace draw_list_file
