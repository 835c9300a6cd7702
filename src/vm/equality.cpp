// The language's equality of VmValue.
//
// Aggregates are compared with an explicit work list instead of recursion,
// so any nesting depth is fine. Cycles can only pass through shared
// objects; once a comparison has visited many object pairs it remembers
// them, and a pair met again is not compared twice: the answer is false as
// soon as any pair differs, so treating a pair under comparison as equal is
// sound, and two cyclic values compare equal when nothing in them differs.
#include <unordered_set>
#include <vector>

#include "vm/scalar_equality.h"
#include "vm/value.h"

namespace orlith {
namespace {

using vm::detail::scalar_equal;

// Comparisons of ordinary values never reach this many object pairs and so
// never pay for remembering them.
constexpr std::size_t kRememberAfter = 4096;

struct PairHash {
    std::size_t operator()(const std::pair<const VmObject*, const VmObject*>& p) const noexcept {
        const auto a = reinterpret_cast<std::uintptr_t>(p.first);
        const auto b = reinterpret_cast<std::uintptr_t>(p.second);
        return std::hash<std::uintptr_t>{}(a * 31 + b);
    }
};

bool is_aggregate(VmTag tag) {
    return tag == VmTag::Struct || tag == VmTag::Array || tag == VmTag::Tuple || tag == VmTag::Map;
}

// One struct, array or map met on both sides is equal to itself. A tuple is
// a value that only happens to share its buffer with its copies, so it is
// compared element by element like any copy would be (a NaN in it makes it
// unequal even to itself).
bool same_shared_object(const VmValue& a, const VmValue& b) {
    return a.tag() != VmTag::Tuple && a.object() == b.object();
}

class Comparer {
public:
    bool run(const VmValue& a, const VmValue& b) {
        work_.emplace_back(&a, &b);
        while (!work_.empty()) {
            const auto [x, y] = work_.back();
            work_.pop_back();
            if (x->tag() != y->tag()) return false;
            if (!is_aggregate(x->tag())) {
                if (!scalar_equal(*x, *y)) return false;
                continue;
            }
            if (same_shared_object(*x, *y) || !first_visit(x->object(), y->object())) continue;
            if (!expand(*x, *y)) return false;
        }
        return true;
    }

private:
    bool first_visit(const VmObject* x, const VmObject* y) {
        if (++visited_ < kRememberAfter) return true;
        return seen_.emplace(x, y).second;
    }

    // Checks the shapes of two aggregates of one tag and queues their parts.
    bool expand(const VmValue& a, const VmValue& b) {
        switch (a.tag()) {
            case VmTag::Array: return queue_all(a.as_array().items, b.as_array().items);
            case VmTag::Tuple: return queue_all(a.as_tuple().elements(), b.as_tuple().elements());
            case VmTag::Map: {
                const VmMap& xs = a.as_map();
                const VmMap& ys = b.as_map();
                if (xs.size() != ys.size()) return false;
                for (auto x = xs.begin(), y = ys.begin(); x != xs.end(); ++x, ++y) {
                    work_.emplace_back(&x->key, &y->key);
                    work_.emplace_back(&x->value, &y->value);
                }
                return true;
            }
            case VmTag::Struct: {
                const VmStructInstance& x = a.as_struct();
                const VmStructInstance& y = b.as_struct();
                if (x.name() != y.name() || x.field_count() != y.field_count()) return false;
                for (std::size_t i = 0; i < x.field_count(); ++i) {
                    const VmValue* other = y.find_field(x.field_name(i));
                    if (other == nullptr) return false;
                    work_.emplace_back(&x.field_value(i), other);
                }
                return true;
            }
            default: return false;
        }
    }

    template <typename Range>
    bool queue_all(const Range& xs, const Range& ys) {
        if (xs.size() != ys.size()) return false;
        for (std::size_t i = 0; i < xs.size(); ++i) work_.emplace_back(&xs[i], &ys[i]);
        return true;
    }

    std::vector<std::pair<const VmValue*, const VmValue*>> work_;
    std::size_t visited_ = 0;
    std::unordered_set<std::pair<const VmObject*, const VmObject*>, PairHash> seen_;
};

}  // namespace

bool VmValue::equals(const VmValue& other) const {
    if (tag_ != other.tag_) return false;
    if (!is_aggregate(tag_)) return scalar_equal(*this, other);
    Comparer comparer;
    return comparer.run(*this, other);
}

}  // namespace orlith
