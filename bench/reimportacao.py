#!/usr/bin/env python3
"""The cost of telling events from invoices by their content: a folder of N invoice
files (~15 KB each, distinct keys) and N/10 cancellations is imported, then imported
again (every file already stored), by each queltra-cli given, in turns, R rounds.
Prints the median seconds of each import per program: the second import is where
reading the start of every file shows, since no invoice is read there.

usage: reimportacao.py QUELTRA_CLI... [--n N] [--rodadas R]
Needs the server of scripts/db: QUELTRA_DB_HOST, QUELTRA_DB_PORT, QUELTRA_DB_USER,
QUELTRA_DB_PASSWORD in the environment (as `scripts/db env` prints them).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from importacao import ambiente_do_cli, mariadb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOTA = os.path.join(ROOT, "tests/data/nfe/35180834128745000152550010000476051695511860-nfe.xml")
EVENTO = os.path.join(ROOT, "tests/data/eventos/35180834128745000152550010000476781421693968-procEventoNFe.xml")
CHAVE_EVENTO = "35180834128745000152550010000476781421693968"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("clis", nargs="+")
    parser.add_argument("--n", type=int, default=5000)
    parser.add_argument("--rodadas", type=int, default=5)
    args = parser.parse_args()
    banco = "queltra_bench_reimportacao"
    trabalho = tempfile.mkdtemp(prefix="queltra-bench-")
    try:
        pasta = os.path.join(trabalho, "notas")
        os.mkdir(pasta)
        with open(NOTA, "rb") as f:
            nota = f.read()
        with open(EVENTO, "rb") as f:
            evento = f.read()
        for i in range(args.n):
            chave = "351808341287450001525500100%08d1%08d" % (i, i)
            with open(os.path.join(pasta, chave + "-nfe.xml"), "wb") as f:
                f.write(nota)
            if i % 10 == 0:
                with open(os.path.join(pasta, "110111-%s-procEventoNfe.xml" % chave), "wb") as f:
                    f.write(evento.replace(CHAVE_EVENTO.encode(), chave.encode()))
        env = ambiente_do_cli(trabalho, banco)

        tempos = {cli: ([], []) for cli in args.clis}
        for _ in range(args.rodadas):
            for cli in args.clis:
                mariadb(["-e", "DROP DATABASE IF EXISTS %s; CREATE DATABASE %s" % (banco, banco)])
                for vez in (0, 1):
                    inicio = time.monotonic()
                    p = subprocess.run([os.path.abspath(cli), "importar", pasta], env=env,
                                       capture_output=True, text=True)
                    tempos[cli][vez].append(time.monotonic() - inicio)
                    if vez == 1 and p.returncode not in (0, 1):
                        sys.exit("%s failed: %s %s" % (cli, p.stdout, p.stderr[-2000:]))
                    ultima = p.stdout.strip()
                print("%s: %s" % (cli, ultima), file=sys.stderr)
        print("%d notas, %d eventos, %d rodadas (medianas)" % (args.n, (args.n + 9) // 10, args.rodadas))
        for cli, (primeira, segunda) in tempos.items():
            print("%-50s primeira %6.2f s  segunda %6.2f s" % (cli, statistics.median(primeira),
                                                              statistics.median(segunda)))
        mariadb(["-e", "DROP DATABASE IF EXISTS %s" % banco])
    finally:
        shutil.rmtree(trabalho, ignore_errors=True)


if __name__ == "__main__":
    main()
