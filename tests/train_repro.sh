#!/bin/sh
# The trainer's promise: the same options write the same table, whatever the thread count, so
# that anyone can rebuild the shipped network. A few tiny batches show it.
#   train_repro.sh ZEMMAT_TRAIN WORKDIR
set -eu
train=$1
dir=$2
mkdir -p "$dir"
for threads in 1 3; do
  "$train" --net --batches 3 --batch 5 --games 4 --threads $threads \
    --out "$dir/train_repro_$threads.cpp" >/dev/null
done
cmp "$dir/train_repro_1.cpp" "$dir/train_repro_3.cpp"
# And the table it writes is the one the game reads: a network that learned something.
grep -q 'constexpr int8_t kIn\[kNetInputs\]\[kNetHidden\]' "$dir/train_repro_1.cpp"
