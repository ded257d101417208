#!/bin/sh
# The trainer's promise: the same options write the same table, whatever the thread count, so
# that anyone can rebuild the shipped networks, the human's side's and the computer's. A few
# tiny batches show it.
#   train_repro.sh ZEMMAT_TRAIN WORKDIR
set -eu
train=$1
dir=$2
mkdir -p "$dir"
for side in human computer; do
  for threads in 1 3; do
    "$train" --net --side $side --batches 3 --batch 5 --games 4 --threads $threads \
      --out "$dir/train_repro_${side}_$threads.cpp" >/dev/null
  done
  cmp "$dir/train_repro_${side}_1.cpp" "$dir/train_repro_${side}_3.cpp"
done
# And the tables it writes are the ones the game reads: the human's beside the hand weights,
# the computer's under its own name, with the options that made it.
grep -q 'constexpr int8_t kIn\[kNetInputs\]\[kNetHidden\]' "$dir/train_repro_human_1.cpp"
grep -q 'const Weights& TunedWeights()' "$dir/train_repro_human_1.cpp"
grep -q 'const Net& ComputerNet()' "$dir/train_repro_computer_1.cpp"
grep -q 'zemmat-train --net --side computer --batches 3 --batch 5$' \
  "$dir/train_repro_computer_1.cpp"
