#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "data/chart/ChartArray.h"
#include "data/chart/TrackEvent.h"

namespace ORVANE::Data {

// One event kind of a chart record: the name of its array (as the chart dump writes it), its number in the chart
// format and the array itself. Each record lists its kinds once, in declaration order, in a table of these; what
// goes over a record's kinds (lookup by number, the readers, the linear conversion, the dump) goes through it.
template <class Owner> struct EventKind {
    std::string_view Name;
    int Kind;
    ChartArray<TrackEvent> Owner::*Member;
};

template <class Owner, std::size_t N> using EventKindTable = std::array<EventKind<Owner>, N>;

// The array of kind number `kind` of `owner` (const or not), or nullptr for a number the table does not list.
template <class Object, class Owner, std::size_t N>
auto EventOfKind(Object& owner, const EventKindTable<Owner, N>& kinds, int kind)
    -> decltype(&(owner.*kinds[0].Member)) {
    for (const EventKind<Owner>& row : kinds) {
        if (row.Kind == kind) {
            return &(owner.*row.Member);
        }
    }
    return nullptr;
}

// Replaces the array of kind number `kind` with `length` unfilled slots; a number the table does not list does
// nothing. Throws Engine::ArgumentOutOfRangeException for a negative length.
template <class Owner, std::size_t N>
void InitEventOfKind(Owner& owner, const EventKindTable<Owner, N>& kinds, int kind, int length) {
    if (ChartArray<TrackEvent>* array = EventOfKind(owner, kinds, kind)) {
        *array = MakeChartArray<TrackEvent>(length);
    }
}

} // namespace ORVANE::Data
