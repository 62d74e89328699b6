#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace lexmeld::ui {

/// An array of `count` zero values of a plain number type, whose memory the system hands out already
/// zeroed when it is large: making one for a million entries costs nothing until its pages are used.
template <typename T>
class ZeroedArray {
    static_assert(std::is_arithmetic_v<T>, "a plain number type");

public:
    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t count)
        : m_count(count), m_values(static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)))) {
        if (!m_values) {
            throw std::bad_alloc();
        }
    }

    std::size_t size() const { return m_count; }
    T& operator[](std::size_t index) { return m_values.get()[index]; }
    const T& operator[](std::size_t index) const { return m_values.get()[index]; }

private:
    struct Free {
        void operator()(T* values) const { std::free(values); }
    };

    std::size_t m_count = 0;
    std::unique_ptr<T[], Free> m_values;
};

}  // namespace lexmeld::ui
