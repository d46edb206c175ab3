#!/usr/bin/env bash
# Kills bench_gravacao in the middle of a long run, then checks that the file holds only whole
# weighings: integrity ok, and every weighing with its eight snapshot rows and a reading.
#   bench/gravacao_kill.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-5}
dir=$(mktemp -d)
"$build/bench/bench_gravacao" --dir "$dir" --prefill 2000 --count 1000000 >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
db="$dir/Base/LOCAL.DB"
incomplete=""
for table in PESAGEM_EMPRESA PESAGEM_USUARIO PESAGEM_OPERADOR PESAGEM_VEICULO PESAGEM_MOTORISTA \
             PESAGEM_PESSOA PESAGEM_LOCAL PESAGEM_PRODUTO; do
  incomplete+=" OR (SELECT count(*) FROM $table t WHERE t.IDC_PESAGEM = p.IDC_PESAGEM) <> 1"
done
sqlite3 "$db" "SELECT 'integrity=' || integrity_check FROM pragma_integrity_check;
  SELECT 'weighings=' || count(*) FROM PESAGEM;
  SELECT 'incomplete=' || count(*) FROM PESAGEM p
   WHERE (SELECT count(*) FROM PESAGEM_LEITURA l WHERE l.IDC_PESAGEM = p.IDC_PESAGEM) < 1 $incomplete;"
rm -rf "$dir"
