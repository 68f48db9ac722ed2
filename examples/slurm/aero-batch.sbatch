#!/bin/bash
# A batch of multi-sail aerodynamic runs spread over a Slurm cluster: one array task per
# case, each running `quorr_aero_batch run` on the same files, then one dependent job
# that merges the rows into the default table in case order. Submit it with
#
#   sbatch examples/slurm/aero-batch.sbatch BASE CONFIG OUT
#
# BASE is a stored multi-sail analysis (or a design document with a shape file as
# CONFIG); OUT is a folder every node can write. The script asks for the case count,
# submits the array over 0..N-1 and the merge after it; nothing here runs in CI.
#SBATCH --job-name=aero-batch-submit
#SBATCH --ntasks=1
#SBATCH --time=00:05:00
set -euo pipefail

BASE=${1:?BASE}
CONFIG=${2:?CONFIG}
OUT=${3:?OUT}
PROGRAM=${QUORR_AERO_BATCH:-quorr_aero_batch}

mkdir -p "$OUT"
N=$("$PROGRAM" count "$BASE" "$CONFIG")
if [ "$N" -lt 1 ]; then
    echo "no cases in $CONFIG" >&2
    exit 1
fi

# One case per array task; a case's exit status tells why it did not solve, and its
# row is written all the same.
ARRAY=$(sbatch --parsable --job-name=aero-batch --array=0-$((N - 1)) --ntasks=1 --cpus-per-task=1 \
    --output="$OUT/case-%a.log" \
    --wrap="OPENBLAS_NUM_THREADS=1 \"$PROGRAM\" run \"$BASE\" \"$CONFIG\" --case \$SLURM_ARRAY_TASK_ID --out \"$OUT\"")

# The merge waits for every task to end (afterany: a failed case still has its row).
sbatch --job-name=aero-batch-merge --dependency=afterany:"$ARRAY" --ntasks=1 --output="$OUT/merge.log" \
    --wrap="\"$PROGRAM\" merge \"$OUT\""
echo "submitted $N cases as job $ARRAY"
