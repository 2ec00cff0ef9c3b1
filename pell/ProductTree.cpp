// SPDX-License-Identifier: MIT
#include "pell/ProductTree.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

#include "bigint/UPackedLimbs.h"
#include "pell/ExactExpansion.h"
#include "pell/Progress.h"
#include "pell/UPell.h"
#include "platform/Parallel.h"

namespace {

// A 2×2 matrix [[a, b], [c, d]] of nonnegative entries, in limbs of nine
// digits: the tree's long products need a ninth of the memory of a
// TInteger's digits, and no digit is packed or unpacked for each product.
struct TMatrix {
  TLimbs a;
  TLimbs b;
  TLimbs c;
  TLimbs d;
};

// The product of the matrices of a block of terms in machine words: every
// entry below 2^63, so that AssignInt64 takes it as it is. The leaves of the
// tree are such blocks, some 18 digits per entry.
struct TWordMatrix {
  std::uint64_t a = 1;
  std::uint64_t b = 0;
  std::uint64_t c = 0;
  std::uint64_t d = 1;
};

constexpr std::uint64_t kWordLimit = std::uint64_t{1} << 63;

// One entry of [[a, b], [c, d]]·M(t) = [[a·t + b, a], [c·t + d, c]], if it
// stays below the limit.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): in the order of entry·term + addend
bool TimesTermPlus(std::uint64_t entry, std::uint64_t term, std::uint64_t addend,
                   std::uint64_t& result) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(entry, term, &product)) return false;
  result = product + addend;  // a sum that wraps is below product
  return result >= product && result < kWordLimit;
}

// matrix·M(t), unless an entry would reach 2^63.
bool Append(TWordMatrix& matrix, std::uint64_t t) {
  const auto term = static_cast<std::uint64_t>(t);
  std::uint64_t a = 0;
  std::uint64_t c = 0;
  if (!TimesTermPlus(matrix.a, term, matrix.b, a) || !TimesTermPlus(matrix.c, term, matrix.d, c)) {
    return false;
  }
  matrix = {a, matrix.a, c, matrix.c};
  return true;
}

// The terms in blocks, each as many as its matrix takes in machine words.
// A term is below 2^32 (at most 2·46340 in the window's range), so every
// block takes at least one: the unit matrix times M(t) has entries t and 1.
template <typename Term>
std::vector<TWordMatrix> Leaves(std::span<const Term> terms) {
  std::vector<TWordMatrix> leaves;
  TWordMatrix leaf;
  for (const Term term : terms) {
    if (Append(leaf, static_cast<std::uint64_t>(term))) continue;
    leaves.push_back(leaf);
    leaf = TWordMatrix{};
    Append(leaf, static_cast<std::uint64_t>(term));
  }
  // The last block; the unit matrix where there are no terms.
  leaves.push_back(leaf);
  return leaves;
}

void AssignLeaf(TMatrix& matrix, const TWordMatrix& leaf) {
  AssignLimbs(matrix.a, leaf.a);
  AssignLimbs(matrix.b, leaf.b);
  AssignLimbs(matrix.c, leaf.c);
  AssignLimbs(matrix.d, leaf.d);
}

// sum := first·second + third·fourth, the two products added before their
// transforms are undone; sum may be any of the four.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): two products in their order
void SumOfProducts(TLimbs& sum, const TLimbs& first, const TLimbs& second, const TLimbs& third,
                   const TLimbs& fourth) {
  const TLimbSum sums[] = {{&sum, {{&first, &second}, {&third, &fourth}}}};
  SumsOfLimbProducts(sums);
}

// left := left·right: the four entries at once, each of the eight
// transformed once for the two products that take it.
void MultiplyInto(TMatrix& left, const TMatrix& right) {
  const TLimbSum sums[] = {{&left.a, {{&left.a, &right.a}, {&left.b, &right.c}}},
                           {&left.b, {{&left.a, &right.b}, {&left.b, &right.d}}},
                           {&left.c, {{&left.c, &right.a}, {&left.d, &right.c}}},
                           {&left.d, {{&left.c, &right.b}, {&left.d, &right.d}}}};
  SumsOfLimbProducts(sums);
}

using TLeaves = std::span<const TWordMatrix>;

// The work of a product of leaves, for the progress: each product of two
// halves counts the leaves it covers, so each level of the tree counts
// alike, as the long products make it cost.
// NOLINTNEXTLINE(misc-no-recursion): the depth is the logarithm of the leaves
std::size_t ProductWork(std::size_t leaves) {
  if (leaves <= 1) return 0;
  const std::size_t half = leaves / 2;
  return leaves + ProductWork(half) + ProductWork(leaves - half);
}

// The work of the tree's products done so far, while a run reports it. The
// halves of the top levels are multiplied on several threads, which all
// count; only the thread that began the tree reports, as a progress is
// shown from one thread.
struct TProductWork {
  std::atomic<std::size_t> done = 0;
  std::size_t total = 0;
  std::thread::id reporter;
};
TProductWork* productWork = nullptr;

// Counts the products of one tree, also where memory runs out inside it.
class TCountedProducts {
 public:
  explicit TCountedProducts(std::size_t leaves) {
    work_.total = ProductWork(leaves);
    work_.reporter = std::this_thread::get_id();
    productWork = &work_;
  }
  TCountedProducts(const TCountedProducts&) = delete;
  TCountedProducts& operator=(const TCountedProducts&) = delete;
  ~TCountedProducts() { productWork = nullptr; }

 private:
  TProductWork work_;
};

void CountProduct(std::size_t leaves) {
  if (productWork == nullptr) return;
  const std::size_t done = productWork->done += leaves;
  if (std::this_thread::get_id() == productWork->reporter) {
    ReportProgress(TProgressStage::Products, done, productWork->total);
  }
}

// A leaf's entries have some 18 digits, two limbs.
constexpr std::size_t kLeafLimbs = 2;

// The tree recurses through its halves, which BothHalves runs: the depth is
// the logarithm of the leaves.
// NOLINTBEGIN(misc-no-recursion)

// left(), then right(): side by side where the halves, of half the leaves
// each, are long enough for that to pay.
template <typename Left, typename Right>
void BothHalves(std::size_t leaves, Left&& left, Right&& right) {
  SideBySide(leaves / 2 * kLeafLimbs, std::forward<Left>(left), std::forward<Right>(right));
}

// The product of the leaves, split in halves of as many leaves each: a leaf
// holds about as many digits as the next, so the halves are as long.
void Product(TLeaves leaves, TMatrix& product) {
  if (leaves.size() == 1) {
    AssignLeaf(product, leaves[0]);
    return;
  }
  const std::size_t half = leaves.size() / 2;
  TMatrix right;
  BothHalves(
      leaves.size(), [&] { Product(leaves.first(half), product); },
      [&] { Product(leaves.subspan(half), right); });
  MultiplyInto(product, right);
  CountProduct(leaves.size());
}

// The first column of the product, (p, q): the left half's whole matrix times
// the right half's first column, half the products of a whole matrix.
void FirstColumn(TLeaves leaves, TLimbs& p, TLimbs& q) {
  if (leaves.size() == 1) {
    AssignLimbs(p, leaves[0].a);
    AssignLimbs(q, leaves[0].c);
    return;
  }
  const std::size_t half = leaves.size() / 2;
  TMatrix left;
  BothHalves(
      leaves.size(), [&] { Product(leaves.first(half), left); },
      [&] { FirstColumn(leaves.subspan(half), p, q); });
  // Both sums at once, so that p and q are transformed once for the two.
  const TLimbSum sums[] = {{&p, {{&left.a, &p}, {&left.b, &q}}},
                           {&q, {{&left.c, &p}, {&left.d, &q}}}};
  SumsOfLimbProducts(sums);
}
// NOLINTEND(misc-no-recursion)

// Whether a(1) ... a(r-1) read the same backwards, as they do for every D
// but the few a² + 1 whose a(1) the first stage takes as 2a - 1.
bool IsPalindrome(std::span<const Integer> terms) {
  for (std::size_t i = 0, j = terms.size(); i + 1 < j; ++i, --j) {
    if (terms[i] != terms[j - 1]) return false;
  }
  return true;
}

// p(r-1) and q(r-1) from half a period. Each M(t) is symmetric, so the
// product of a(1) ... a(r-1), a palindrome, is H·Hᵀ for an odd r and
// H·M(a(r/2))·Hᵀ for an even one, with H the product of a(1) ... a(h): only
// H comes from the tree. Its first column (s, s') gives p = a(0)·s + s', q = s.
// halfTerms holds a(1) ... a(h), and middle is a(r/2) of an even r, else 0.
template <typename Term>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): p before q, as everywhere
void PeriodConvergent(Int64 root, std::span<const Term> halfTerms, Int64 middle, TLimbs& p,
                      TLimbs& q) {
  const bool odd = middle == 0;
  TMatrix half;
  if (halfTerms.empty()) {
    AssignLeaf(half, TWordMatrix{});
  } else {
    const std::vector<TWordMatrix> leaves = Leaves(halfTerms);
    const TCountedProducts counted(leaves.size());
    Product(leaves, half);
  }
  TLimbs first;   // s
  TLimbs second;  // s'
  const std::size_t limbs = half.a.size();
  if (odd) {
    // H·Hᵀ: (a² + b², c·a + d·b).
    SideBySide(
        limbs, [&] { SumOfProducts(first, half.a, half.a, half.b, half.b); },
        [&] { SumOfProducts(second, half.c, half.a, half.d, half.b); });
  } else {
    // H·M(m)·Hᵀ: (a·(m·a + 2b), (m·c + d)·a + c·b).
    const auto m = static_cast<std::uint64_t>(middle);
    SideBySide(
        limbs,
        [&] {
          TLimbs factor = half.a;
          MultiplyLimbsByWord(factor, m);
          AddLimbs(factor, half.b);
          AddLimbs(factor, half.b);
          MultiplyLimbs(first, half.a, factor);
        },
        [&] {
          TLimbs factor = half.c;
          MultiplyLimbsByWord(factor, m);
          AddLimbs(factor, half.d);
          SumOfProducts(second, factor, half.a, half.c, half.b);
        });
  }
  p = first;
  MultiplyLimbsByWord(p, static_cast<std::uint64_t>(root));
  AddLimbs(p, second);
  q.swap(first);
}

}  // namespace

namespace {

void ConvergentOfHalfPeriod(const THalfPeriod& half, TLimbs& p, TLimbs& q) {
  const std::span<const std::uint32_t> terms(half.half);
  if (half.period % 2 == 1) {
    PeriodConvergent(half.root, terms, 0, p, q);
  } else {
    PeriodConvergent(half.root, terms.first(terms.size() - 1), terms.back(), p, q);
  }
}

}  // namespace

namespace {

template <typename Term>
void FirstColumnOfTerms(std::span<const Term> terms, TInteger& p, TInteger& q) {
  const std::vector<TWordMatrix> leaves = Leaves(terms);
  TLimbs pLimbs;
  TLimbs qLimbs;
  FirstColumn(leaves, pLimbs, qLimbs);
  LimbsToInteger(p, pLimbs);
  LimbsToInteger(q, qLimbs);
}

}  // namespace

void ConvergentOfTerms(std::span<const Integer> terms, TInteger& p, TInteger& q) {
  FirstColumnOfTerms(terms, p, q);
}

void ConvergentOfTerms(std::span<const Int64> terms, TInteger& p, TInteger& q) {
  FirstColumnOfTerms(terms, p, q);
}

void ConvergentOfHalfPeriod(const THalfPeriod& half, TInteger& p, TInteger& q) {
  TLimbs pLimbs;
  TLimbs qLimbs;
  ConvergentOfHalfPeriod(half, pLimbs, qLimbs);
  LimbsToInteger(p, pLimbs);
  LimbsToInteger(q, qLimbs);
}

// a(0) ... a(r) by the window's expansion, the first column of the period's
// product in periodP and periodQ; the period r, or -1.
Integer TPeriodProduct::ExpandAndMultiply(Int64 d, Integer maxPeriod) {
  Terms.clear();
  if (d > INT32_MAX) {
    THalfPeriod own;
    const THalfPeriod* half = expanded_;
    if (half == nullptr) {
      own = ExpandHalfPeriod(d, static_cast<std::size_t>(maxPeriod));
      half = &own;
    }
    // An expansion without limit has the whole period, however long.
    if (half->period == 0 || half->period > static_cast<std::size_t>(maxPeriod)) return -1;
    ConvergentOfHalfPeriod(*half, pLimbs_, qLimbs_);
    return static_cast<Integer>(half->period);
  }
  // P(i) and Q(i) grow with the expansion, as the terms do: nothing is sized
  // for the longest period accepted.
  std::vector<Int64> p;
  std::vector<Int64> q;
  const Integer period = ExpandPeriod(d, Terms, p, q, static_cast<std::size_t>(maxPeriod));
  if (period < 0) return -1;
  const auto r = static_cast<std::size_t>(period);
  Terms.resize(r + 1);
  const std::span<const Integer> terms(Terms);
  if (IsPalindrome(terms.subspan(1, r - 1))) {
    const bool odd = r % 2 == 1;
    const std::size_t h = odd ? (r - 1) / 2 : r / 2 - 1;
    PeriodConvergent(terms[0], terms.subspan(1, h), odd ? 0 : terms[r / 2], pLimbs_, qLimbs_);
  } else {
    FirstColumn(Leaves(terms.first(r)), pLimbs_, qLimbs_);
  }
  return period;
}

TPeriodSolution TPeriodProduct::Solve(Int64 d, Integer maxPeriod) {
  TPeriodLimbs limbs = SolveInLimbs(d, maxPeriod);
  TPeriodSolution solution;
  solution.period = limbs.period;
  if (limbs.period < 1) return solution;
  LimbsToInteger(solution.x, limbs.x);
  TLimbs().swap(limbs.x);
  LimbsToInteger(solution.y, limbs.y);
  return solution;
}

TPeriodLimbs TPeriodProduct::SolveInLimbs(Int64 d, Integer maxPeriod) {
  TPeriodLimbs solution;
  period_ = 0;
  if (d <= 0 || maxPeriod < 1) return solution;
  period_ = ExpandAndMultiply(d, maxPeriod);
  if (period_ < 0) return solution;
  solution.period = period_;
  if (period_ % 2 == 0) {
    // Moved, not copied: at millions of digits a copy is as large as x.
    solution.x.swap(pLimbs_);
    solution.y.swap(qLimbs_);
    return solution;
  }
  // An odd period gives x1² - D·y1² = -1, whose square in ℤ[√D] is the
  // solution: x = x1² + D·y1², y = 2·x1·y1.
  TLimbs dySquared;
  SideBySide(
      pLimbs_.size(), [&] { MultiplyLimbs(solution.x, pLimbs_, pLimbs_); },
      [&] {
        MultiplyLimbs(dySquared, qLimbs_, qLimbs_);
        MultiplyLimbsByWord(dySquared, static_cast<std::uint64_t>(d));
      },
      [&] {
        MultiplyLimbs(solution.y, pLimbs_, qLimbs_);
        MultiplyLimbsByWord(solution.y, 2);
      });
  AddLimbs(solution.x, dySquared);
  return solution;
}

bool TPeriodProduct::HasConvergent(std::size_t n) const {
  const auto period = static_cast<std::size_t>(period_);
  if (n == period) return period_ % 2 == 1;
  return n >= 1 && n + 1 <= Terms.size();
}

std::pair<const TLimbs*, const TLimbs*> TPeriodProduct::ConvergentLimbs(std::size_t n) const {
  if (n != static_cast<std::size_t>(period_) || period_ % 2 == 0) return {nullptr, nullptr};
  return {&pLimbs_, &qLimbs_};
}

void TPeriodProduct::Convergent(std::size_t n, TInteger& p, TInteger& q) const {
  if (n == static_cast<std::size_t>(period_)) {
    LimbsToInteger(p, pLimbs_);
    LimbsToInteger(q, qLimbs_);
    return;
  }
  ConvergentOfTerms(std::span<const Integer>(Terms).first(n), p, q);
}
