// GS::Array: the host's growable array (the add-on uses it for GUID lists).
#pragma once
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"

namespace GS {

template <typename T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : v_(items) {}

    UInt32 GetSize() const { return static_cast<UInt32>(v_.size()); }
    bool IsEmpty() const { return v_.empty(); }
    void Push(const T& item) { v_.push_back(item); }
    void Push(T&& item) { v_.push_back(std::move(item)); }
    void Insert(UInt32 at, const T& item) { v_.insert(v_.begin() + at, item); }
    void Delete(UInt32 at) { v_.erase(v_.begin() + at); }
    void DeleteLast() { v_.pop_back(); }
    void Clear() { v_.clear(); }
    void SetSize(UInt32 n) { v_.resize(n); }
    T& operator[](UInt32 i) { return v_[i]; }
    const T& operator[](UInt32 i) const { return v_[i]; }
    T& GetLast() { return v_.back(); }
    const T& GetLast() const { return v_.back(); }
    bool Contains(const T& item) const { return std::find(v_.begin(), v_.end(), item) != v_.end(); }
    // Index of the first equal item, or MaxUIndex.
    UInt32 FindFirst(const T& item) const {
        auto it = std::find(v_.begin(), v_.end(), item);
        return it == v_.end() ? MaxUIndex : static_cast<UInt32>(it - v_.begin());
    }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    bool operator==(const Array& o) const { return v_ == o.v_; }

    static constexpr UInt32 MaxUIndex = 0xFFFFFFFFu;

private:
    std::vector<T> v_;
};

// A variable-size array of plain values whose first element is at index 1,
// as the polygon library's result arrays are.
// An index outside 1..GetSize() throws std::out_of_range ("VA::operator[]: wrong index").
template <typename T>
class VAArray {
public:
    VAArray() = default;
    // growthStep: how many entries the array makes room for at least when it grows
    // (it grows geometrically beyond that, so that filling it stays linear).
    explicit VAArray(UInt32 growthStep) : step_(growthStep > 0 ? growthStep : 1) {}

    UInt32 GetSize() const { return static_cast<UInt32>(v_.size()); }
    bool IsEmpty() const { return v_.empty(); }
    void Push(const T& item) { Grow(); v_.push_back(item); }
    void Push(T&& item) { Grow(); v_.push_back(std::move(item)); }
    void Clear() { v_.clear(); }
    T& operator[](UInt32 oneBased) { Check(oneBased); return v_[oneBased - 1]; }
    const T& operator[](UInt32 oneBased) const { Check(oneBased); return v_[oneBased - 1]; }

private:
    void Grow() {
        if (v_.size() == v_.capacity()) v_.reserve(v_.capacity() + std::max<std::size_t>(step_, v_.capacity()));
    }
    void Check(UInt32 oneBased) const {
        if (oneBased < 1 || oneBased > v_.size()) throw std::out_of_range("VA::operator[]: wrong index");
    }

    UInt32 step_ = 1;
    std::vector<T> v_;
};

}  // namespace GS
