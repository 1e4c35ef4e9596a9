// One visitor made of several lambdas, for the kinds of stored values.
#pragma once

namespace tarvolino {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace tarvolino
