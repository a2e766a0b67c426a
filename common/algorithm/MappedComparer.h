#pragma once

#include <functional>
#include <utility>

#include "common/utils/CompareUtil.h"

namespace Tolvex::Common::Algorithm {

// Compares TCompare values by mapping each to a TSource value and comparing those with a TSource comparer.
template <class TCompare, class TSource> class MappedComparer {
public:
    using SourceComparer = std::function<int(const TSource&, const TSource&)>;
    using Map = std::function<TSource(const TCompare&)>;

    MappedComparer(SourceComparer sourceComparer, Map mapToSource)
        : _comparer(std::move(sourceComparer)), _map(std::move(mapToSource)) {}

    // comparer(map(x), map(y)); x is mapped before y.
    int Compare(const TCompare& x, const TCompare& y) const {
        const TSource mappedX = _map(x);
        const TSource mappedY = _map(y);
        return _comparer(mappedX, mappedY);
    }

    int operator()(const TCompare& x, const TCompare& y) const { return Compare(x, y); }

private:
    SourceComparer _comparer;
    Map _map;
};

} // namespace Tolvex::Common::Algorithm
