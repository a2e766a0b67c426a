#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/algorithm/ObjectPool.h"

namespace Tolvex::Common::Algorithm {

// A pool of lists that hands out empty lists: a list is emptied when it is taken, not when it is given back.
template <class T> class ListPool : public ObjectPool<std::vector<T>> {
public:
    ListPool(std::int32_t capacityPool, std::int32_t initCapacityList)
        : ObjectPool<std::vector<T>>(
              [initCapacityList] {
                  auto list = std::make_unique<std::vector<T>>();
                  if (initCapacityList < 0) {
                      Detail::ThrowIndexOutOfRange();
                  }
                  list->reserve(static_cast<std::size_t>(initCapacityList));
                  return list;
              },
              [](std::vector<T>* list) {
                  if (list) {
                      list->clear();
                  }
              },
              nullptr, capacityPool) {}
};

} // namespace Tolvex::Common::Algorithm
