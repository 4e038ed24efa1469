#!/usr/bin/env python3
"""Export of a large archive: loads N synthetic rows (100 000 by default) with LOAD DATA
into a CadXML made by the archive layer, each holding a real invoice of about 7 KB with
its key changed to the row's own, then times `queltra-cli exportar --todas` into a
folder and into a zip under /usr/bin/time -v, and prints rows/s and the maximum
resident set size. Given several N (`10000 100000`), it runs each in turn: memory
should not grow with the rows exported (the zip's directory aside, about a hundred
bytes an entry).

usage: exportar_cem_mil.py QUELTRA_CLI [N...]
Needs QUELTRA_DB_HOST, QUELTRA_DB_PORT, QUELTRA_DB_USER, QUELTRA_DB_PASSWORD (as
`scripts/db env` prints them). Writes about 7 KB a row under $TMPDIR, twice (folder, zip).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from grade_milhao import ambiente_cli, mariadb  # the server of the environment

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODELO = "42220575277525000178550030000292481295366801"
FIXTURE = os.path.join(ROOT, "tests/data/nfe", MODELO + "-procNFe.xml")


def chave(i):
    """A key of 44 characters, distinct for each i: state 42, 2205, the invoice's
    CNPJ, model 55, series 3, number i, code i, and a check digit (not computed)."""
    return "422205%s55003%09d1%08d%d" % (MODELO[6:20], i % 1000000000, i % 100000000, i % 10)


def tempo_v(cmd, env):
    """Runs cmd under /usr/bin/time -v: (seconds, max RSS in KB, stdout)."""
    inicio = time.monotonic()
    p = subprocess.run(["/usr/bin/time", "-v"] + cmd, env=env, capture_output=True, text=True)
    segundos = time.monotonic() - inicio
    if p.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(cmd), p.returncode, p.stderr[-2000:]))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr).group(1))
    return segundos, rss, p.stdout


def medir(cli, n, trabalho, env, banco):
    mariadb(["-e", "DROP DATABASE IF EXISTS %s; CREATE DATABASE %s" % (banco, banco)])
    # The archive layer creates the table.
    subprocess.run([cli, "buscar", "--todas", "--pagina", "1"], env=env, check=True, capture_output=True)
    with open(FIXTURE, "rb") as f:
        modelo = f.read()
    dados = os.path.join(trabalho, "linhas.tsv")
    with open(dados, "w") as f:
        for i in range(n):
            c = chave(i)
            # The search columns filled, as the import fills them: no migration at start.
            f.write("%s\t%s\t%s\t%s\t%d\t%s\tFornos LTDA\tEXTERIOR\tE.G.O. Elektro-Geratebau GmbH\t"
                    "2022-05-27 08:52:04\t%d.%02d\n"
                    % (c, c[0:2], c[2:6], c[6:20], i % 1000000000, c[6:20], i % 100000, i % 100))
    # Each row's XML is the invoice with its key (Id and chNFe) replaced by the row's.
    inicio = time.monotonic()
    mariadb(["-e", "SET @modelo = X'%s'; "
             "LOAD DATA LOCAL INFILE '%s' INTO TABLE CadXML "
             "(@chave, UF, AnoMes, CNPJ, NumNota, EmitCNPJ, EmitNome, DestDoc, DestNome, DhEmi, VNF) "
             "SET Chave = @chave, ArqXML = REPLACE(@modelo, '%s', @chave)"
             % (modelo.hex(), dados, MODELO)], banco=banco)
    carga = time.monotonic() - inicio
    os.remove(dados)
    total = int(mariadb(["-N", "-e", "SELECT COUNT(*) FROM CadXML"], banco=banco).stdout)
    media = float(mariadb(["-N", "-e", "SELECT AVG(LENGTH(ArqXML)) FROM CadXML"], banco=banco).stdout)
    print("%d linhas de %.0f bytes carregadas em %.1f s" % (total, media, carga))

    pasta = os.path.join(trabalho, "xml")
    zip_ = os.path.join(trabalho, "notas.zip")
    for nome, destino in (("pasta", ["--pasta", pasta]), ("zip", ["--zip", zip_])):
        subprocess.run(["sync"], check=True)
        segundos, rss, saida = tempo_v([cli, "exportar", "--todas"] + destino, env)
        esperado = "%d exportadas, 0 já existentes, 0 com erro" % total
        if saida.strip() != esperado:
            sys.exit("exportar --%s: %r, esperado %r" % (nome, saida.strip(), esperado))
        if nome == "pasta":
            tamanho = sum(e.stat().st_size for e in os.scandir(pasta))
            shutil.rmtree(pasta)
        else:
            tamanho = os.path.getsize(zip_)
            os.remove(zip_)
        print("%-6s %7d linhas  %6.1f s  %8.0f linhas/s  RSS máximo %6.1f MB  saída %7.1f MB"
              % (nome, total, segundos, total / segundos, rss / 1024, tamanho / 1e6))
        sys.stdout.flush()
    mariadb(["-e", "DROP DATABASE IF EXISTS %s" % banco])


def main():
    cli = os.path.abspath(sys.argv[1])
    tamanhos = [int(a) for a in sys.argv[2:]] or [100000]
    banco = "queltra_bench_exportar"
    trabalho = tempfile.mkdtemp(prefix="queltra-exportar-")
    try:
        env = ambiente_cli(trabalho, banco)
        for n in tamanhos:
            medir(cli, n, trabalho, env, banco)
    finally:
        shutil.rmtree(trabalho, ignore_errors=True)


if __name__ == "__main__":
    main()
