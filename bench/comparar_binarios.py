#!/usr/bin/env python3
"""Times two builds of one Google Benchmark program in turns, for before/after figures.

    bench/comparar_binarios.py ANTES DEPOIS [FILTRO] [RODADAS]

Each round runs both programs once (the order alternates), so a machine whose speed
drifts weighs on both alike; the last column is the median of the per-round ratios.
"""
import json
import statistics
import subprocess
import sys


def rodar(programa, filtro):
    saida = subprocess.run([programa, f"--benchmark_filter={filtro}", "--benchmark_min_time=0.3",
                            "--benchmark_format=json"], capture_output=True, text=True,
                           check=True).stdout
    # Some programs print a line of their own before the JSON.
    saida = saida[saida.index("{"):] if saida.startswith("{") else saida[saida.index("\n{") + 1:]
    return {b["name"]: b["real_time"] for b in json.loads(saida)["benchmarks"]}


def main():
    antes, depois = sys.argv[1], sys.argv[2]
    filtro = sys.argv[3] if len(sys.argv) > 3 else "."
    rodadas = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    tempos = {antes: {}, depois: {}}
    for rodada in range(rodadas):
        for programa in ((antes, depois) if rodada % 2 == 0 else (depois, antes)):
            for nome, tempo in rodar(programa, filtro).items():
                tempos[programa].setdefault(nome, []).append(tempo)
    print(f"{'benchmark':44} {'before':>12} {'after':>12} {'after/before':>13}")
    for nome, de_antes in tempos[antes].items():
        de_depois = tempos[depois].get(nome)
        if not de_depois:
            continue
        razoes = [d / a for a, d in zip(de_antes, de_depois)]
        print(f"{nome:44} {statistics.median(de_antes):12.0f} {statistics.median(de_depois):12.0f}"
              f" {statistics.median(razoes):13.3f}")


if __name__ == "__main__":
    main()
