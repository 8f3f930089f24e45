# The measures the benchmark scripts share; each runs a command BENCH_RUNS
# times (default 3) and keeps the best.
runs=${BENCH_RUNS:-3}

# best_of CMD...: the smallest "seconds=" a program reports over the runs.
best_of() {
  local best=""
  for _ in $(seq "$runs"); do
    local s
    s=$("$@" 2>&1 >/dev/null | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
    best=$(awk -v a="$best" -v b="$s" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  echo "$best"
}
# wall_of CMD...: the smallest wall time of a whole process over the runs.
wall_of() {
  local best=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N)
    best=$(awk -v a="$best" -v t0="$t0" -v t1="$t1" 'BEGIN { b = t1 - t0; print (a == "" || b < a) ? b : a }')
  done
  echo "$best"
}
# STAT=NAME stat_of CMD...: the value of NAME= in what the program reports.
stat_of() { "$@" 2>&1 >/dev/null | tr ' ' '\n' | sed -n "s/^$STAT=//p"; }
# ratio A B: A / B as the tables print it.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { r = a / b; printf (r < 0.01 ? "%.2gx" : "%.2fx"), r }'; }
# row LABEL OURS BASE TARGET: a line of a table, with OURS / BASE; the label's
# column is row_width characters wide (44 unless a script sets it).
row() { printf "%-${row_width:-44}s %10s %10s %8s %s\n" "$1" "$2" "$3" "$(ratio "$2" "$3")" "$4"; }
