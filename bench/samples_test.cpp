/*
 * Checks the quantiles on no, one and many samples, and on samples too large for 32 bits.
 */
#include "bench/samples.h"

#include <gtest/gtest.h>

TEST(Samples, QuantilesByNearestRank) {
  Samples none;
  EXPECT_EQ(samples_median(none), 0);

  Samples one;
  one.add(42);
  EXPECT_EQ(samples_median(one), 42);
  EXPECT_EQ(samples_p99(one), 42);

  Samples hundred;
  // Added in falling order, so the expected figures come out only if the quantile orders the
  // samples itself.
  for (Nanos v = 100; v >= 1; --v) hundred.add(v);
  EXPECT_EQ(samples_median(hundred), 50);
  EXPECT_EQ(samples_p99(hundred), 99);
  EXPECT_EQ(samples_quantile(hundred, 1.0), 100);
  EXPECT_EQ(samples_quantile(hundred, 0.0), 1);
  EXPECT_EQ(hundred.sum, 5050);
}

TEST(Samples, ValuesPastThirtyTwoBitsKeepTheirPlaceAndSize) {
  // A peer program's run takes seconds: past what 32 bits of nanoseconds hold.
  Samples s;
  // Four seconds still fits in 32 bits, whose limit is 4,294,967,295; five does not. The median,
  // rank 3, is therefore the last small value and rank 4 the first large one.
  const Nanos four_seconds = 4'000'000'000, five = 5'000'000'000, twenty = 20'000'000'000;
  for (Nanos v : {twenty, Nanos{1}, five, four_seconds, Nanos{7}}) s.add(v);
  EXPECT_EQ(s.count(), 5u);
  EXPECT_EQ(s.sum, twenty + 1 + five + four_seconds + 7);
  EXPECT_EQ(samples_quantile(s, 0.0), 1);
  EXPECT_EQ(samples_quantile(s, 0.4), 7);
  EXPECT_EQ(samples_median(s), four_seconds);
  EXPECT_EQ(samples_quantile(s, 0.8), five);
  EXPECT_EQ(samples_quantile(s, 1.0), twenty);
}
